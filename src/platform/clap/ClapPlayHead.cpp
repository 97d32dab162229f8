/*
 * Converts the host's fixed-point transport into JUCE's PositionInfo. update copies the block's
 * transport or records that there is none, and getPosition then returns an empty Optional.
 * toPositionInfo sets only the fields whose CLAP flag is present. It turns beat and second times
 * into doubles and rounds the seconds position to a sample index.
 */
#include "ClapPlayHead.h"

#include <cmath>

namespace
{
double beats (clap_beattime t) noexcept { return ClapPlayHead::toBeats (t); }
double seconds (clap_sectime t) noexcept { return ClapPlayHead::toSeconds (t); }
} // namespace

std::int64_t ClapPlayHead::toSamples (clap_sectime t, double sampleRate) noexcept
{
    const auto x = toSeconds (t) * sampleRate;
    // Below 2^52 the part after the point is exact; beyond (or not a number) the library decides.
    if (! (std::abs (x) < 4.0e15))
        return (std::int64_t) std::llround (x);

    // Example: x = -2.5 truncates to -2, and rest -0.5 steps it to -3. x = 2.49 keeps 2, and x =
    // 2.5 becomes 3.
    auto whole = (std::int64_t) x; // toward zero
    const auto rest = x - (double) whole;
    if (rest >= 0.5)
        ++whole;
    else if (rest <= -0.5)
        --whole;
    return whole;
}

void ClapPlayHead::update (const clap_event_transport* transport) noexcept
{
    // The transport is copied whole, so getPosition does not depend on the host's pointer after
    // update returns.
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

    // A zero numerator or denominator leaves the time signature unset.
    if (has (CLAP_TRANSPORT_HAS_TIME_SIGNATURE) && t.tsig_num > 0 && t.tsig_denom > 0)
        info.setTimeSignature (TimeSignature { t.tsig_num, t.tsig_denom });

    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        info.setPpqPosition (beats (t.song_pos_beats));
        info.setPpqPositionOfLastBarStart (beats (t.bar_start));
        info.setBarCount (t.bar_number);
        // Loop points are set only with a beats timeline, and in beats. setIsLooping below follows
        // the loop flag alone.
        if (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE))
            info.setLoopPoints (LoopPoints { beats (t.loop_start_beats), beats (t.loop_end_beats) });
    }

    if (has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
    {
        info.setTimeInSeconds (seconds (t.song_pos_seconds));
        info.setTimeInSamples (toSamples (t.song_pos_seconds, sampleRate));
    }

    info.setIsPlaying (has (CLAP_TRANSPORT_IS_PLAYING));
    info.setIsRecording (has (CLAP_TRANSPORT_IS_RECORDING));
    info.setIsLooping (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE));
    return info;
}
