/*
 * Reports the wrapped processor's latency to the host through the CLAP latency table.
 */
#include "ClapLatency.h"

#include "ClapPluginInstance.h"

namespace
{
uint32_t CLAP_ABI latencyGet (const clap_plugin* plugin)
{
    // A negative latency is clamped first, so -5 gives 0 rather than a huge unsigned value.
    return (uint32_t) juce::jmax (0, ClapPluginInstance::from (plugin).getProcessor().getLatencySamples());
}
} // namespace

const clap_plugin_latency ClapLatency::extension { &latencyGet };
