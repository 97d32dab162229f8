#pragma once

#include "Clap.h"

// The audio ports (JUCE's buses) and the note ports (one MIDI input and output) of the plug-in.
struct ClapPorts
{
    static const clap_plugin_audio_ports audioExtension;
    static const clap_plugin_note_ports noteExtension;

    static constexpr clap_id noteInputId = 32;
    static constexpr clap_id noteOutputId = 4;
};
