#pragma once

#include <array>
#include <juce_audio_basics/juce_audio_basics.h>

// Follows a MIDI stream and checks that every note-off ends a note that is sounding. An
// All Notes Off controller is counted but ends nothing here: every note needs its own note-off.
struct NoteBalance
{
    std::array<int, 16 * 128> counts {};
    int sounding = 0;
    int unmatchedOffs = 0;
    int allNotesOff = 0;

    void feed (const juce::MidiMessage& m)
    {
        if (m.isController() && m.getControllerNumber() == 123)
            ++allNotesOff;

        if (! m.isNoteOnOrOff())
            return;

        auto& count = counts[(size_t) ((m.getChannel() - 1) * 128 + m.getNoteNumber())];
        if (m.isNoteOn())
        {
            ++count;
            ++sounding;
        }
        else if (count > 0)
        {
            --count;
            --sounding;
        }
        else
        {
            ++unmatchedOffs;
        }
    }

    void feed (const juce::MidiBuffer& midi)
    {
        for (const auto metadata : midi)
            feed (metadata.getMessage());
    }
};
