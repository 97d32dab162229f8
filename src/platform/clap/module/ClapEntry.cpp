// The one symbol the CLAP module exports.
#include "platform/clap/ClapPluginFactory.h"

namespace
{
// Plain functions with the CLAP calling convention that forward to ClapPluginFactory, so the entry
// table can point at them.
bool CLAP_ABI entryInit (const char* path) { return ClapPluginFactory::entryInit (path); }
void CLAP_ABI entryDeinit() { ClapPluginFactory::entryDeinit(); }
const void* CLAP_ABI entryGetFactory (const char* id) { return ClapPluginFactory::entryGetFactory (id); }
} // namespace

// The exported table the host finds by name; CLAP_VERSION_INIT records the CLAP version it was
// built against.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry {
    CLAP_VERSION_INIT,
    &entryInit,
    &entryDeinit,
    &entryGetFactory,
};
