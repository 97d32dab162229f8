/*
 * Chooses the format by extension alone: any path ending in .clap, in any case, loads as CLAP, and
 * every other path loads as VST3.
 */
#include "PluginLoader.h"

#include "ClapHostedInstance.h"
#include "Vst3Instance.h"

std::unique_ptr<HostedInstance> PluginLoader::load (const juce::String& path, double sampleRate,
                                                    int maxBlockSize, juce::String& error)
{
    if (path.endsWithIgnoreCase (".clap"))
        return ClapHostedInstance::load (path, error);
    return Vst3Instance::load (path, sampleRate, maxBlockSize, error);
}
