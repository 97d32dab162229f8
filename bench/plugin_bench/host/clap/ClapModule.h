#pragma once

#include "platform/clap/Clap.h"

#include <string>

// A dlopen'ed CLAP module with its entry initialised and a factory that offers a plug-in.
class ClapModule
{
public:
    // What happens to the mapped code when the module goes away.
    enum class Unload
    {
        never,        // like most hosts: JUCE leaves process-wide objects behind
        onDestruction
    };

#ifdef CORVALIN_CLAP_PATH
    ClapModule() : ClapModule (CORVALIN_CLAP_PATH) {}
#endif
    explicit ClapModule (const std::string& path, Unload unload = Unload::never);
    ~ClapModule();

    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    bool isLoaded() const { return factory != nullptr; }
    const std::string& getError() const { return error; }

    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;

private:
    void* handle = nullptr;
    Unload unload;
    std::string error;
};
