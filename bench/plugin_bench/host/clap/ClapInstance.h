#pragma once

#include "ClapHost.h"
#include "ClapModule.h"

// One created and initialised plug-in instance, destroyed with this object.
class ClapInstance
{
public:
    ClapInstance (const ClapModule& module, ClapHost& host, const char* id = "com.vexoaudio.corvalin");
    ~ClapInstance() { destroy(); }

    ClapInstance (const ClapInstance&) = delete;
    ClapInstance& operator= (const ClapInstance&) = delete;

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return plugin != nullptr ? static_cast<const Extension*> (plugin->get_extension (plugin, id)) : nullptr;
    }

    // Activates (ending an earlier activation first) and starts processing. Hosts start
    // processing on the audio thread; nothing processes yet, so the caller's thread may.
    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    // Ends the plug-in before this object goes (plugin is null afterwards).
    void destroy();

    const clap_plugin* plugin = nullptr;
    ClapHost& host;

private:
    bool active = false;
    bool processing = false;
};
