#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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
