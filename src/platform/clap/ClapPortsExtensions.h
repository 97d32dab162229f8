/* CLAP 1.2.0 extensions "clap.audio-ports" and "clap.note-ports". */
#pragma once

#include "ClapCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* port_type points at one of these strings, or is null when the layout has no named type. */
#define CLAP_EXT_AUDIO_PORTS "clap.audio-ports"
#define CLAP_PORT_MONO "mono"
#define CLAP_PORT_STEREO "stereo"

/* ClapPorts sets only IS_MAIN, and only on port index 0. */
enum {
    CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

/* Filled once per port by the audio-ports get call; the name is an inline array, so the record
   owns its text. */
typedef struct clap_audio_port_info {
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type; /* null when unspecified */
    clap_id in_place_pair; /* CLAP_INVALID_ID when none */
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports {
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

/* Rescan flags occupy separate bits and combine with bitwise OR in the uint32_t passed to rescan. */
enum {
    CLAP_AUDIO_PORTS_RESCAN_NAMES = 1 << 0,
    CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1 << 1,
    CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1 << 2,
    CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1 << 3,
    CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1 << 4,
    CLAP_AUDIO_PORTS_RESCAN_LIST = 1 << 5,
};

typedef struct clap_host_audio_ports {
    bool (CLAP_ABI* is_rescan_flag_supported) (const clap_host_t* host, uint32_t flag);
    void (CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
} clap_host_audio_ports_t;

#define CLAP_EXT_NOTE_PORTS "clap.note-ports"

/* supported_dialects holds an OR of these bits, while preferred_dialect holds exactly one.
   ClapPorts supports CLAP and MIDI and prefers one of those two. */
enum clap_note_dialect {
    CLAP_NOTE_DIALECT_CLAP = 1 << 0,
    CLAP_NOTE_DIALECT_MIDI = 1 << 1,
    CLAP_NOTE_DIALECT_MIDI_MPE = 1 << 2,
    CLAP_NOTE_DIALECT_MIDI2 = 1 << 3,
};

typedef struct clap_note_port_info {
    clap_id id;
    uint32_t supported_dialects; /* bit set of clap_note_dialect */
    uint32_t preferred_dialect;  /* one clap_note_dialect */
    char name[CLAP_NAME_SIZE];
} clap_note_port_info_t;

typedef struct clap_plugin_note_ports {
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
} clap_plugin_note_ports_t;

enum {
    CLAP_NOTE_PORTS_RESCAN_ALL = 1 << 0,
    CLAP_NOTE_PORTS_RESCAN_NAMES = 1 << 1,
};

/* The host's side, with its own dialect mask and rescan call taking the flags above. */
typedef struct clap_host_note_ports {
    uint32_t (CLAP_ABI* supported_dialects) (const clap_host_t* host);
    void (CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
} clap_host_note_ports_t;

#ifdef __cplusplus
}

/* The id (4 bytes) plus a 256-byte name ends at 260. flags and channel_count end at 268, and 4
   padding bytes align port_type at 272. in_place_pair sits at 280 and padding rounds the size to
   288, assuming 8-byte pointers. */
static_assert (sizeof (clap_audio_port_info_t) == 288 && offsetof (clap_audio_port_info_t, flags) == 260
               && offsetof (clap_audio_port_info_t, port_type) == 272
               && offsetof (clap_audio_port_info_t, in_place_pair) == 280);
/* id and the two dialect fields take 12 bytes, and the 256-byte name brings the total to 268. No
   padding is needed because every member is 4-byte or char aligned. */
static_assert (sizeof (clap_note_port_info_t) == 268 && offsetof (clap_note_port_info_t, name) == 12);
#endif
