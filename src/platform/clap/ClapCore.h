/* Core of the CLAP 1.2.0 C ABI as the plug-in sees it: versions, ids, the entry point, the
   plug-in factory, the plug-in and host objects and byte streams. Layouts are fixed by the
   ABI; every hosted module must agree with them to the byte. */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
/* On Windows every ABI function pointer uses the C calling convention, so the plug-in and host
   agree on how calls are made. */
#define CLAP_ABI __cdecl
#define CLAP_EXPORT __declspec(dllexport)
#else
#define CLAP_ABI
/* Default visibility keeps the exported entry symbol visible even when the rest of the module is
   built hidden. */
#define CLAP_EXPORT __attribute__((visibility("default")))
#endif

#define CLAP_NAME_SIZE 256
#define CLAP_PATH_SIZE 1024

typedef struct clap_version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
} clap_version_t;

#define CLAP_VERSION_MAJOR 1
#define CLAP_VERSION_MINOR 2
#define CLAP_VERSION_REVISION 0
/* This is a brace initialiser for a clap_version_t that yields {1, 2, 0}. */
#define CLAP_VERSION_INIT { CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION }

/* Every 1.x is compatible; 0.x releases were drafts. */
static inline bool clap_version_is_compatible (const clap_version_t v) { return v.major >= 1; }

typedef uint32_t clap_id;
/* All bits set marks an id that names nothing; for example, ClapEventLoop stores it when no timer
   was registered. */
#define CLAP_INVALID_ID UINT32_MAX

/* Fixed-point musical and real time, 31 fractional bits. */
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;
/* One beat or one second is 2^31 = 2147483648 units, so 1.5 beats is 3221225472. */
#define CLAP_BEATTIME_FACTOR (((int64_t) 1) << 31)
#define CLAP_SECTIME_FACTOR (((int64_t) 1) << 31)

/* ctx belongs to the side that made the stream. Because read may return less than asked, a caller
   loops until it gets 0 or -1. */
typedef struct clap_istream {
    void* ctx;
    /* Bytes read, 0 at end of stream, -1 on error; may read fewer than asked. */
    int64_t (CLAP_ABI* read) (const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream {
    void* ctx;
    /* Bytes written, -1 on error; may write fewer than asked. */
    int64_t (CLAP_ABI* write) (const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

/* This is what the host hands to create_plugin. get_extension looks up an optional host interface
   by its id string, and the request_* calls ask the host to call the plug-in back later. */
typedef struct clap_host {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (CLAP_ABI* get_extension) (const struct clap_host* host, const char* extension_id);
    void (CLAP_ABI* request_restart) (const struct clap_host* host);
    void (CLAP_ABI* request_process) (const struct clap_host* host);
    void (CLAP_ABI* request_callback) (const struct clap_host* host);
} clap_host_t;

#define CLAP_PLUGIN_FEATURE_INSTRUMENT "instrument"
#define CLAP_PLUGIN_FEATURE_AUDIO_EFFECT "audio-effect"
#define CLAP_PLUGIN_FEATURE_NOTE_EFFECT "note-effect"
#define CLAP_PLUGIN_FEATURE_SYNTHESIZER "synthesizer"

typedef struct clap_plugin_descriptor {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    /* The list ends at the first null pointer. */
    const char* const* features; /* null-terminated */
} clap_plugin_descriptor_t;

/* Only declared here, so that process can take a pointer to it. */
struct clap_process;
typedef int32_t clap_process_status;

typedef struct clap_plugin {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (CLAP_ABI* init) (const struct clap_plugin* plugin);
    void (CLAP_ABI* destroy) (const struct clap_plugin* plugin);
    bool (CLAP_ABI* activate) (const struct clap_plugin* plugin, double sample_rate,
                               uint32_t min_frames_count, uint32_t max_frames_count);
    void (CLAP_ABI* deactivate) (const struct clap_plugin* plugin);
    bool (CLAP_ABI* start_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* stop_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* reset) (const struct clap_plugin* plugin);
    clap_process_status (CLAP_ABI* process) (const struct clap_plugin* plugin, const struct clap_process* process);
    const void* (CLAP_ABI* get_extension) (const struct clap_plugin* plugin, const char* id);
    void (CLAP_ABI* on_main_thread) (const struct clap_plugin* plugin);
} clap_plugin_t;

#define CLAP_PLUGIN_FACTORY_ID "clap.plugin-factory"

/* create_plugin takes one of the id strings that the descriptors report. */
typedef struct clap_plugin_factory {
    uint32_t (CLAP_ABI* get_plugin_count) (const struct clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (CLAP_ABI* get_plugin_descriptor) (const struct clap_plugin_factory* factory,
                                                                       uint32_t index);
    const clap_plugin_t* (CLAP_ABI* create_plugin) (const struct clap_plugin_factory* factory,
                                                     const clap_host_t* host, const char* plugin_id);
} clap_plugin_factory_t;

/* This is the table a module exports. init receives the module's path, and get_factory returns a
   factory by id, such as CLAP_PLUGIN_FACTORY_ID. */
typedef struct clap_plugin_entry {
    clap_version_t clap_version;
    bool (CLAP_ABI* init) (const char* plugin_path);
    void (CLAP_ABI* deinit) (void);
    const void* (CLAP_ABI* get_factory) (const char* factory_id);
} clap_plugin_entry_t;

#ifdef __cplusplus
}

/* These checks assume 8-byte pointers. For example, clap_host_t has a 12-byte version padded to
   16, then host_data, name, vendor, url and version end at 56, where get_extension starts, and
   four function pointers bring the total to 88. */
static_assert (sizeof (clap_version_t) == 12);
static_assert (sizeof (clap_istream_t) == 16 && sizeof (clap_ostream_t) == 16);
static_assert (sizeof (clap_host_t) == 88 && offsetof (clap_host_t, get_extension) == 56);
static_assert (sizeof (clap_plugin_descriptor_t) == 88 && offsetof (clap_plugin_descriptor_t, id) == 16);
/* Ten pointers after desc put process at 72: desc 0, plugin_data 8, init 16, and so on up to reset
   64. get_extension at 80 and on_main_thread at 88 end the struct at 96. */
static_assert (sizeof (clap_plugin_t) == 96 && offsetof (clap_plugin_t, process) == 72);
static_assert (sizeof (clap_plugin_factory_t) == 24);
static_assert (sizeof (clap_plugin_entry_t) == 40 && offsetof (clap_plugin_entry_t, get_factory) == 32);
#endif
