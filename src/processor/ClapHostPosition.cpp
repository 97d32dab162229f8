/*
 * Turns one CLAP transport event into the engine's HostPosition. Each field is copied only when
 * the transport's flags say it is present, and its has-flag is set with it. Seconds become samples
 * only when no beat position exists, so a host that gives both yields beats alone.
 */
#include "ClapHostPosition.h"

#include "platform/clap/ClapPlayHead.h"

HostPosition clapHostPosition (const clap_event_transport& t, double sampleRate) noexcept
{
    HostPosition position;
    const auto has = [&t] (uint32_t flag) { return (t.flags & flag) != 0; };

    if (has (CLAP_TRANSPORT_HAS_TEMPO))
    {
        position.bpm = t.tempo;
        position.hasBpm = true;
    }
    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        position.ppq = ClapPlayHead::toBeats (t.song_pos_beats);
        position.hasPpq = true;
    }
    // The engine counts from the sample position only when the host gives no beat position.
    if (! position.hasPpq && has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
    {
        position.samples = ClapPlayHead::toSamples (t.song_pos_seconds, sampleRate);
        position.hasSamples = true;
    }
    // Playing and recording are always written, and are false when their flags are absent.
    position.playing = has (CLAP_TRANSPORT_IS_PLAYING);
    position.recording = has (CLAP_TRANSPORT_IS_RECORDING);
    return position;
}
