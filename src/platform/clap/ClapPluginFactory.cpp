#include "ClapPluginFactory.h"

#include "ClapPluginInstance.h"

#include <cstring>
#include <mutex>

namespace
{
const char* const features[] = { CLAP_PLUGIN_FEATURE_INSTRUMENT, CLAP_PLUGIN_FEATURE_NOTE_EFFECT, nullptr };

int entryCount = 0; // main thread; hosts may init the entry more than once

uint32_t CLAP_ABI pluginCount (const clap_plugin_factory*) { return 1; }

const clap_plugin_descriptor* CLAP_ABI pluginDescriptor (const clap_plugin_factory*, uint32_t index)
{
    return index == 0 ? &ClapPluginFactory::descriptor : nullptr;
}

const clap_plugin* CLAP_ABI createPlugin (const clap_plugin_factory*, const clap_host* host, const char* pluginId)
{
    // Only an exact id is ours, and only from a host that speaks a compatible version.
    if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, ClapPluginFactory::descriptor.id) != 0
        || ! clap_version_is_compatible (host->clap_version))
        return nullptr;
    // Hosts may create instances from several threads at once; JUCE's start-up (its initialiser
    // count, the message manager) is not safe against that, so instances are made one at a time.
    const std::lock_guard<std::mutex> lock (ClapPluginFactory::instanceLifetimeMutex());
    return (new ClapPluginInstance (ClapPluginFactory::descriptor, *host))->plugin();
}
} // namespace

const clap_plugin_descriptor ClapPluginFactory::descriptor {
    CLAP_VERSION_INIT,
    "com.vexoaudio.corvalin",
    "Corvalin",
    "Vexo Audio",
    "",
    "",
    "",
    "2.0.6",
    "",
    features,
};

const clap_plugin_factory ClapPluginFactory::factory { &pluginCount, &pluginDescriptor, &createPlugin };

std::mutex& ClapPluginFactory::instanceLifetimeMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool ClapPluginFactory::entryInit (const char*)
{
    ++entryCount;
    return true;
}

void ClapPluginFactory::entryDeinit()
{
    if (entryCount > 0)
        --entryCount;
}

const void* ClapPluginFactory::entryGetFactory (const char* factoryId)
{
    if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &factory;
    return nullptr;
}
