#pragma once

#include "Clap.h"

// The module's single plug-in: its descriptor, the factory, and the entry's callbacks.
struct ClapPluginFactory
{
    static const clap_plugin_descriptor descriptor;
    static const clap_plugin_factory factory;

    static bool entryInit (const char* pluginPath);
    static void entryDeinit();
    static const void* entryGetFactory (const char* factoryId);
};
