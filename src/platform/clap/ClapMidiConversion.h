#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "ClapEvents.h"

// Between CLAP note events and MIDI bytes. Audio thread; nothing here allocates.
struct ClapMidiConversion
{
    // MIDI bytes for a CLAP note on/off, a CLAP MIDI event or nothing (0): writes up to 3
    // bytes. Notes become channel messages with the velocity scaled to 0..127.
    static int toMidi (const clap_event_header& event, uint8_t (&bytes)[3]) noexcept;

    // Pushes one MIDI message as a CLAP note event (note on/off) or, for other short messages,
    // as a CLAP MIDI event on the note output port. False when the host refused it.
    static bool pushAsClap (const juce::MidiMessage& message, uint32_t time, const clap_output_events& out) noexcept;

    static clap_event_note makeNote (uint16_t type, uint32_t time, int channel, int key, double velocity) noexcept;
};
