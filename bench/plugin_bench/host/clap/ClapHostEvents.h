#pragma once

#include "platform/clap/Clap.h"

#include <cstdint>

// The transport a host sends with the block that starts at samplePosition: 4/4, a steady tempo.
clap_event_transport makeTransportEvent (int64_t samplePosition, double sampleRate, double bpm, bool playing);

// One process call over one audio output (no inputs), no transport and a steady time of 0.
clap_process makeProcessCall (uint32_t frames, clap_audio_buffer& output, const clap_input_events* in,
                              const clap_output_events* out);

// A host's change of one parameter, at the start of the block, for every note and port.
clap_event_param_value makeParamValueEvent (clap_id id, double value, void* cookie = nullptr);
