/* CLAP 1.2.0 process call: audio buffers and the per-block process structure. */
#pragma once

#include "ClapEvents.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The wrapper itself returns only ERROR and CONTINUE, passing through whatever the direct path
   returns. */
enum {
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};

/* data32 and data64 are per-channel pointer arrays, and either may be null; clearOutputs checks
   both. */
typedef struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
} clap_audio_buffer_t;

typedef struct clap_process {
    int64_t steady_time; /* -1 when unknown */
    uint32_t frames_count;
    const clap_event_transport_t* transport; /* null when the host has none */
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
} clap_process_t;

#ifdef __cplusplus
}

/* Two 8-byte pointers put channel_count at 16 and latency at 20, and the 8-byte mask at 24 gives
   32. */
static_assert (sizeof (clap_audio_buffer_t) == 32 && offsetof (clap_audio_buffer_t, channel_count) == 16);
/* steady_time (8) and frames_count (4) plus padding put transport at 16. Three pointers follow,
   the counts sit at 40 and 44, and the event pointers at 48 and 56 give 64. */
static_assert (sizeof (clap_process_t) == 64 && offsetof (clap_process_t, transport) == 16
               && offsetof (clap_process_t, audio_outputs_count) == 44
               && offsetof (clap_process_t, out_events) == 56);
#endif
