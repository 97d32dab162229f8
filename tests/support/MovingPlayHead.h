#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A host's transport that the caller moves block by block (tests, benches and soak runs).
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::int64 samples = 0;
    double bpm = 120.0, sampleRate = 48000.0;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / sampleRate);
        info.setPpqPosition ((double) samples / sampleRate * bpm / 60.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
        info.setIsPlaying (playing);
        return info;
    }
};
