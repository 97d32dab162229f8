#pragma once

#include "Clap.h"

#include <mutex>

// The module's single plug-in: its descriptor, the factory, and the entry's callbacks.
struct ClapPluginFactory
{
    static const clap_plugin_descriptor descriptor;
    static const clap_plugin_factory factory;

    // Held while an instance is created or destroyed: JUCE's start-up and shut-down count
    // instances in plain variables.
    static std::mutex& instanceLifetimeMutex();

    static bool entryInit (const char* pluginPath);
    static void entryDeinit();
    static const void* entryGetFactory (const char* factoryId);
};
