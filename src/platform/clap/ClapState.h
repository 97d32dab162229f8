#pragma once

#include "Clap.h"

// Saving and loading the processor's state blob through host streams.
struct ClapState
{
    static const clap_plugin_state extension;
};
