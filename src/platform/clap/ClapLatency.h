#pragma once

#include "Clap.h"

// The processor's latency in samples, as the host reads it after activation.
struct ClapLatency
{
    static const clap_plugin_latency extension;
};
