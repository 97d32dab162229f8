#pragma once

#include "../support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>

// Loads a built plug-in bundle through JUCE's VST3 hosting, as a host would.
struct HostedPlugin
{
    static juce::String bundlePath();

    // Null (with the reason in error) when the bundle does not load.
    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate,
                                                            int blockSize,
                                                            juce::String& error);

    static juce::OwnedArray<juce::PluginDescription> describe();
};

// A host's transport moving at a steady tempo in 4/4; the test moves `samples` on per block.
struct HostTransport : juce::AudioPlayHead
{
    juce::int64 samples = 0;
    double sampleRate = 48000.0, bpm = 120.0;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature {});
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / sampleRate);
        info.setPpqPosition ((double) samples / sampleRate * bpm / 60.0);
        info.setPpqPositionOfLastBarStart (std::floor ((double) samples / sampleRate * bpm / 240.0) * 4.0);
        info.setIsPlaying (playing);
        return info;
    }
};

