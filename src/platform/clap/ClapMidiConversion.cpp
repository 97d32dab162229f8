/*
 * Converts between CLAP note or MIDI events and raw MIDI bytes on the audio thread. toMidi reads
 * one core-space event into at most three bytes. pushAsClap builds a note event with makeNote, or
 * a MIDI event in place, and pushes it to the host's output queue. Every event is built on the
 * stack.
 */
#include "ClapMidiConversion.h"

namespace
{
// Gives the byte count from the status alone. 0xC_ and 0xD_ take one data byte. 0xF1 and 0xF3 take
// one, 0xF2 takes two, and other system statuses, sysex included, yield the status byte only.
int messageLength (uint8_t status) noexcept
{
    switch (status & 0xf0)
    {
        case 0xc0:
        case 0xd0: return 2;
        case 0xf0: return status == 0xf1 || status == 0xf3 ? 2 : status == 0xf2 ? 3 : 1;
        default: return 3;
    }
}

// Scales 0..1 to 0..127 with rounding, then clamps. For example 0.5 gives 63.5, which rounds to
// 64, and 1.2 gives 152, which is clamped to 127.
uint8_t velocityByte (double velocity) noexcept
{
    return (uint8_t) juce::jlimit (0, 127, (int) std::nearbyint ((float) velocity * 127.0f));
}
} // namespace

int ClapMidiConversion::toMidi (const clap_event_header& event, uint8_t (&bytes)[3]) noexcept
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return 0;

    // The size check guards the reinterpret below; a note event shorter than clap_event_note gives
    // 0.
    if ((event.type == CLAP_EVENT_NOTE_ON || event.type == CLAP_EVENT_NOTE_OFF) && event.size >= sizeof (clap_event_note))
    {
        const auto& note = reinterpret_cast<const clap_event_note&> (event);
        if (note.key < 0 || note.key > 127)
            return 0; // a wildcard key names no single MIDI note
        // An out-of-range channel is clamped, not rejected. A note on with channel -1, key 60 and
        // velocity 1.0 gives 0x90 0x3C 0x7F.
        const auto channel = (uint8_t) juce::jlimit (0, 15, (int) note.channel);
        bytes[0] = (uint8_t) ((event.type == CLAP_EVENT_NOTE_ON ? 0x90 : 0x80) | channel);
        bytes[1] = (uint8_t) (note.key & 0x7f);
        bytes[2] = velocityByte (note.velocity);
        return 3;
    }

    if (event.type == CLAP_EVENT_MIDI && event.size >= sizeof (clap_event_midi))
    {
        const auto& midi = reinterpret_cast<const clap_event_midi&> (event);
        // A first byte without the high bit is not a status byte, so there is no message to send.
        if ((midi.data[0] & 0x80) == 0)
            return 0;
        const auto length = messageLength (midi.data[0]);
        for (int i = 0; i < length; ++i)
            bytes[i] = i == 0 ? midi.data[0] : (uint8_t) (midi.data[i] & 0x7f);
        return length;
    }
    return 0;
}

// note_id -1 and port 0 mark a note with no id on the single port; header flags are zero.
clap_event_note ClapMidiConversion::makeNote (uint16_t type, uint32_t time, int channel, int key, double velocity) noexcept
{
    clap_event_note note {};
    note.header = { sizeof (clap_event_note), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
    note.note_id = -1;
    note.port_index = 0;
    note.channel = (int16_t) channel;
    note.key = (int16_t) key;
    note.velocity = velocity;
    return note;
}

bool ClapMidiConversion::pushAsClap (const juce::MidiMessage& message, uint32_t time, const clap_output_events& out) noexcept
{
    const auto channel = message.getChannel() - 1;
    if (message.isNoteOn())
    {
        // JUCE velocity is 0..127, so 127 becomes 1.0 here and velocityByte maps it back to 127.
        const auto note = makeNote (CLAP_EVENT_NOTE_ON, time, channel, message.getNoteNumber(), message.getVelocity() / 127.0);
        return out.try_push (&out, &note.header);
    }
    if (message.isNoteOff()) // includes note-on with velocity 0
    {
        const auto note = makeNote (CLAP_EVENT_NOTE_OFF, time, channel, message.getNoteNumber(), message.getVelocity() / 127.0);
        return out.try_push (&out, &note.header);
    }

    // Messages of one to three raw bytes are copied verbatim into a CLAP MIDI event; an empty
    // message also returns false.
    const auto size = message.getRawDataSize();
    if (size < 1 || size > 3)
        return false; // sysex is not forwarded
    clap_event_midi midi {};
    midi.header = { sizeof (clap_event_midi), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    midi.port_index = 0;
    for (int i = 0; i < size; ++i)
        midi.data[i] = message.getRawData()[i];
    return out.try_push (&out, &midi.header);
}
