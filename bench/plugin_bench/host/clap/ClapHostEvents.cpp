/*
 * Builds the plain CLAP structures a host passes to process: a transport event, the process call
 * itself and a parameter-value event, each starting zeroed so that unset fields read as zero.
 */
#include "ClapHostEvents.h"

#include <cmath>

clap_event_transport makeTransportEvent (int64_t samplePosition, double sampleRate, double bpm, bool playing)
{
    const auto seconds = (double) samplePosition / sampleRate;
    const auto beats = seconds * bpm / 60.0;

    clap_event_transport transport {};
    // Event time 0 places the event at the first frame of the block.
    transport.header = { sizeof (clap_event_transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                      | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (playing ? CLAP_TRANSPORT_IS_PLAYING : 0u);
    // Beat and second positions are fixed-point, scaled by the CLAP factors and rounded; at 96000
    // samples, 48000 Hz and 120 bpm, seconds is 2 and beats is 4, so the bar starts at beat 4 and
    // bar_number is 1.
    transport.song_pos_beats = (clap_beattime) std::llround (beats * (double) CLAP_BEATTIME_FACTOR);
    transport.song_pos_seconds = (clap_sectime) std::llround (seconds * (double) CLAP_SECTIME_FACTOR);
    transport.tempo = bpm;
    transport.bar_start = (clap_beattime) std::llround (std::floor (beats / 4.0) * 4.0 * (double) CLAP_BEATTIME_FACTOR);
    transport.bar_number = (int32_t) std::floor (beats / 4.0);
    transport.tsig_num = 4;
    transport.tsig_denom = 4;
    return transport;
}

clap_process makeProcessCall (uint32_t frames, clap_audio_buffer& output, const clap_input_events* in,
                              const clap_output_events* out)
{
    clap_process process {};
    process.frames_count = frames;
    process.audio_outputs = &output;
    process.audio_outputs_count = 1;
    process.in_events = in;
    process.out_events = out;
    return process;
}

clap_event_param_value makeParamValueEvent (clap_id id, double value, void* cookie)
{
    clap_event_param_value event {};
    event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = id;
    event.cookie = cookie;
    // Each -1 is the CLAP wildcard for its field.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return event;
}
