#include "ClapPlayHead.h"

namespace
{
double beats (clap_beattime t) noexcept { return (double) t / (double) CLAP_BEATTIME_FACTOR; }
double seconds (clap_sectime t) noexcept { return (double) t / (double) CLAP_SECTIME_FACTOR; }
} // namespace

void ClapPlayHead::update (const clap_event_transport* transport) noexcept
{
    hasTransport = transport != nullptr;
    if (hasTransport)
        current = *transport;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    if (! hasTransport)
        return {};
    return toPositionInfo (current, sampleRate);
}

juce::AudioPlayHead::PositionInfo ClapPlayHead::toPositionInfo (const clap_event_transport& t, double sampleRate) noexcept
{
    PositionInfo info;
    const auto has = [&t] (uint32_t flag) { return (t.flags & flag) != 0; };

    if (has (CLAP_TRANSPORT_HAS_TEMPO))
        info.setBpm (t.tempo);

    if (has (CLAP_TRANSPORT_HAS_TIME_SIGNATURE) && t.tsig_num > 0 && t.tsig_denom > 0)
        info.setTimeSignature (TimeSignature { t.tsig_num, t.tsig_denom });

    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        info.setPpqPosition (beats (t.song_pos_beats));
        info.setPpqPositionOfLastBarStart (beats (t.bar_start));
        info.setBarCount (t.bar_number);
        if (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE))
            info.setLoopPoints (LoopPoints { beats (t.loop_start_beats), beats (t.loop_end_beats) });
    }

    if (has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
    {
        const auto secs = seconds (t.song_pos_seconds);
        info.setTimeInSeconds (secs);
        info.setTimeInSamples ((int64_t) std::llround (secs * sampleRate));
    }

    info.setIsPlaying (has (CLAP_TRANSPORT_IS_PLAYING));
    info.setIsRecording (has (CLAP_TRANSPORT_IS_RECORDING));
    info.setIsLooping (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE));
    return info;
}
