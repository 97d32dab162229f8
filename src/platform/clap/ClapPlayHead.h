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

private:
    clap_event_transport current {};
    bool hasTransport = false;
    double sampleRate = 44100.0;
};
