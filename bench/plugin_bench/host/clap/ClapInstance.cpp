/*
 * Creates, activates and ends one CLAP plug-in through the module's factory, keeping the active
 * and processing flags in step with the plug-in's own state.
 */
#include "ClapInstance.h"

ClapInstance::ClapInstance (const ClapModule& module, ClapHost& h, const char* id) : host (h)
{
    if (! module.isLoaded())
        return;
    plugin = module.factory->create_plugin (module.factory, host.get(), id);
    // A plug-in whose init fails is destroyed at once, so plugin is either initialised or null.
    if (plugin != nullptr && ! plugin->init (plugin))
    {
        plugin->destroy (plugin);
        plugin = nullptr;
    }
}

bool ClapInstance::activate (double sampleRate, uint32_t maxFrames)
{
    deactivate();
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    processing = active && plugin->start_processing (plugin);
    return processing;
}

void ClapInstance::deactivate()
{
    if (processing)
        plugin->stop_processing (plugin);
    if (active)
        plugin->deactivate (plugin);
    processing = active = false;
}

void ClapInstance::destroy()
{
    if (plugin == nullptr)
        return;
    deactivate();
    plugin->destroy (plugin);
    plugin = nullptr;
}
