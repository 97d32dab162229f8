/* CLAP 1.2.0 extensions "clap.state", "clap.latency" and "clap.log". */
#pragma once

#include "ClapCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The identifier a host passes to the plug-in's get_extension to obtain clap_plugin_state. */
#define CLAP_EXT_STATE "clap.state"

/* Both callbacks return false when the transfer fails. */
typedef struct clap_plugin_state {
    bool (CLAP_ABI* save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (CLAP_ABI* load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state {
    /* Called by the plug-in to tell the host that its saved state has changed. */
    void (CLAP_ABI* mark_dirty) (const clap_host_t* host);
} clap_host_state_t;

#define CLAP_EXT_LATENCY "clap.latency"

typedef struct clap_plugin_latency {
    /* Returns the plug-in's latency in samples. */
    uint32_t (CLAP_ABI* get) (const clap_plugin_t* plugin);
} clap_plugin_latency_t;

typedef struct clap_host_latency {
    void (CLAP_ABI* changed) (const clap_host_t* host);
} clap_host_latency_t;

#define CLAP_EXT_LOG "clap.log"

/* Severities passed to clap_host_log's log; their numbers are part of the ABI. */
enum {
    CLAP_LOG_DEBUG = 0,
    CLAP_LOG_INFO = 1,
    CLAP_LOG_WARNING = 2,
    CLAP_LOG_ERROR = 3,
    CLAP_LOG_FATAL = 4,
    CLAP_LOG_HOST_MISBEHAVING = 5,
    CLAP_LOG_PLUGIN_MISBEHAVING = 6,
};
/* Kept as a fixed 32-bit integer rather than the enum type, so the ABI size does not depend on the
   compiler. */
typedef int32_t clap_log_severity;

typedef struct clap_host_log {
    void (CLAP_ABI* log) (const clap_host_t* host, clap_log_severity severity, const char* msg);
} clap_host_log_t;

#ifdef __cplusplus
}
#endif
