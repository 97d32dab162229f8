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

    // JUCE's VST3 hosting keeps the plug-in's component state base64-encoded in its own XML; the
    // component state is our state blob ("VC2!", length, XML text), followed by the wrapper's
    // data. The plug-in's document in a host's state (null when there is none), and the host's
    // state with that document changed as a saved project could carry it (empty when it has none).
    static std::unique_ptr<juce::XmlElement> documentIn (const juce::MemoryBlock& hostState);
    static juce::MemoryBlock withDocumentChanged (const juce::MemoryBlock& hostState,
                                                  const std::function<void (juce::XmlElement&)>& change);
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

