#include "HostedPlugin.h"

juce::String HostedPlugin::bundlePath()
{
    if (auto* env = std::getenv ("CORVALIN_VST3"))
        return env;
    return CORVALIN_VST3_PATH;
}

juce::OwnedArray<juce::PluginDescription> HostedPlugin::describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::load (double sampleRate,
                                                               int blockSize,
                                                               juce::String& error)
{
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());

    auto found = describe();
    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundlePath();
        return nullptr;
    }
    return manager.createPluginInstance (*found[0], sampleRate, blockSize, error);
}
