/*
 * Opens a CLAP module with dlopen, checks and initialises its clap_entry and fetches its plug-in
 * factory, leaving a reason in error at the first step that fails.
 */
#include "ClapModule.h"

#include <dlfcn.h>

ClapModule::ClapModule (const std::string& path, Unload unloadWhenDone) : unload (unloadWhenDone)
{
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "cannot open " + path + ": " + dlerror();
        return;
    }
    entry = static_cast<const clap_plugin_entry*> (dlsym (handle, "clap_entry"));
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version))
    {
        error = path + " has no usable clap_entry";
        entry = nullptr;
        return;
    }
    if (! entry->init (path.c_str()))
    {
        error = path + ": clap_entry.init failed";
        // Nulled after a failed init so the destructor does not call deinit; a missing factory
        // leaves entry set, so deinit still pairs with the successful init.
        entry = nullptr;
        return;
    }
    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) < 1)
    {
        error = path + " offers no plug-in";
        factory = nullptr;
    }
}

ClapModule::~ClapModule()
{
    if (entry != nullptr)
        entry->deinit();
    if (handle != nullptr && unload == Unload::onDestruction)
        dlclose (handle);
}
