#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ClapProcess.h"

// The host's CLAP transport seen as a JUCE play head. Written and read on the audio thread
// only: the wrapper updates it at the start of each process call, the processor reads it inside.
class ClapPlayHead final : public juce::AudioPlayHead
{
public:
    void setSampleRate (double rate) noexcept { sampleRate = rate; }

    // Null when the host gives no transport for this block.
    void update (const clap_event_transport* transport) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

    static PositionInfo toPositionInfo (const clap_event_transport& transport, double sampleRate) noexcept;

    static double toBeats (clap_beattime t) noexcept { return (double) t / (double) CLAP_BEATTIME_FACTOR; }
    static double toSeconds (clap_sectime t) noexcept { return (double) t / (double) CLAP_SECTIME_FACTOR; }
    // The sample at a song position, rounded half away from zero as std::llround does, without
    // its library call (the audio thread asks every block).
    static std::int64_t toSamples (clap_sectime t, double sampleRate) noexcept;

private:
    clap_event_transport current {};
    bool hasTransport = false;
    double sampleRate = 44100.0;
};
