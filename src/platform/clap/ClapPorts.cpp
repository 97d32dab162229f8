/*
 * Answers the host's port queries from the processor. Audio ports are its buses, identified by bus
 * index, with index 0 marked main; the channel count and type come from the last enabled layout.
 * Note ports are at most one input and one output, present only when the processor accepts or
 * produces MIDI. Both extensions are static tables that find the instance through
 * ClapPluginInstance::from.
 */
#include "ClapPorts.h"

#include "ClapPluginInstance.h"

#include <cstring>

namespace
{
void copyName (const juce::String& name, char (&target)[CLAP_NAME_SIZE])
{
    // copyToUTF8 is given the array's byte capacity. The last byte is then forced to zero, so a
    // name that fills the array still ends.
    name.copyToUTF8 (target, sizeof (target));
    target[sizeof (target) - 1] = 0;
}

uint32_t CLAP_ABI audioPortCount (const clap_plugin* plugin, bool isInput)
{
    return (uint32_t) ClapPluginInstance::from (plugin).getProcessor().getBusCount (isInput);
}

bool CLAP_ABI audioPortGet (const clap_plugin* plugin, uint32_t index, bool isInput, clap_audio_port_info* info)
{
    auto& processor = ClapPluginInstance::from (plugin).getProcessor();
    auto* bus = processor.getBus (isInput, (int) index);
    if (bus == nullptr || info == nullptr)
        return false;

    std::memset (info, 0, sizeof (*info));
    // The bus index is used as the port id, so ids run 0..count-1.
    info->id = index;
    copyName (bus->getName(), info->name);
    info->flags = index == 0 ? (uint32_t) CLAP_AUDIO_PORT_IS_MAIN : 0u;
    const auto layout = bus->getLastEnabledLayout();
    info->channel_count = (uint32_t) layout.size();
    // Only exact stereo or mono layouts get a type; any other layout, such as 5.1, reports null.
    info->port_type = layout == juce::AudioChannelSet::stereo() ? CLAP_PORT_STEREO
                      : layout == juce::AudioChannelSet::mono() ? CLAP_PORT_MONO
                                                               : nullptr;
    // No input is paired with this port for in-place processing.
    info->in_place_pair = CLAP_INVALID_ID;
    return true;
}

uint32_t CLAP_ABI notePortCount (const clap_plugin* plugin, bool isInput)
{
    auto& processor = ClapPluginInstance::from (plugin).getProcessor();
    return (isInput ? processor.acceptsMidi() : processor.producesMidi()) ? 1u : 0u;
}

bool CLAP_ABI notePortGet (const clap_plugin* plugin, uint32_t index, bool isInput, clap_note_port_info* info)
{
    // Any index but 0, or any index when the port is absent, fails because the count is 0 or 1.
    if (info == nullptr || index >= notePortCount (plugin, isInput))
        return false;

    // Both dialects are understood either way; a processor that handles CLAP notes itself may
    // still decline to prefer them.
    auto* caps = ClapPluginInstance::from (plugin).getCapabilities();
    // Prefers CLAP unless the direct path exists and declines. Without that path, processWithJuce
    // converts CLAP notes to MIDI anyway.
    const auto prefersClap = caps == nullptr || ! caps->supportsDirectProcess() || caps->prefersNoteDialectClap (isInput);

    std::memset (info, 0, sizeof (*info));
    info->id = isInput ? ClapPorts::noteInputId : ClapPorts::noteOutputId;
    info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
    info->preferred_dialect = prefersClap ? CLAP_NOTE_DIALECT_CLAP : CLAP_NOTE_DIALECT_MIDI;
    copyName (isInput ? "JUCE Note Input" : "JUCE Note Output", info->name);
    return true;
}
} // namespace

const clap_plugin_audio_ports ClapPorts::audioExtension { &audioPortCount, &audioPortGet };
const clap_plugin_note_ports ClapPorts::noteExtension { &notePortCount, &notePortGet };
