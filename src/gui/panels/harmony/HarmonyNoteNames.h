#pragma once

#include "music/NoteSpelling.h"

// The harmony editor counts notes in semitones above the tonic: note k is the pitch class
// (k + tonic) mod 12 and is named after it.
inline juce::String nameOfNoteAboveTonic (int note, int tonic)
{
    return defaultNoteNames[(size_t) ((((note + tonic) % 12) + 12) % 12)];
}

// The other way round: the editor's note for an absolute MIDI note or pitch class.
inline int noteAboveTonic (int midiNote, int tonic) noexcept
{
    return (((midiNote - tonic) % 12) + 12) % 12;
}
