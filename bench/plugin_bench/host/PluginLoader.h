#pragma once

#include "HostedInstance.h"

// Loads a VST3 bundle or a CLAP module by its path's extension.
struct PluginLoader
{
    static std::unique_ptr<HostedInstance> load (const juce::String& path, double sampleRate,
                                                 int maxBlockSize, juce::String& error);
};
