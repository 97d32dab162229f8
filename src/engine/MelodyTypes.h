#pragma once

#include "FixedList.h"

// One note of a melody. Inside the phrase generator a sounding note with pitch 0 is still
// waiting for its pitch; every note that leaves the generator has a real one.
struct MelodyNote
{
    int pitch = -1;    // MIDI note; -1 = rest
    int duration = 1;  // in divisions, 1 or more
    int velocity = 80;

    bool isRest() const { return pitch == -1; }
    friend bool operator== (const MelodyNote&, const MelodyNote&) = default;
};

// Room for the longest word the generator writes (six syllables and a separator) with margin,
// and for a phrase of eight words with its lead-in and closing rests, with margin. Frozen
// melodies read from a saved state are cut to the same limits.
inline constexpr int maxNotesPerWord = 16;
inline constexpr int maxWordsPerMelody = 32;

using MelodyWord = FixedList<MelodyNote, maxNotesPerWord>;
using Melody = FixedList<MelodyWord, maxWordsPerMelody>;
using MelodyNotes = FixedList<MelodyNote, maxNotesPerWord * maxWordsPerMelody>; // a melody in play order

inline constexpr int defaultNoteVelocity = 80;

inline MelodyWord makeRestWord (int length) { return { MelodyNote { -1, length, defaultNoteVelocity } }; }

// A word holding exactly one note, a rest: the lead-in, the gap after a phrase, a Direct rest.
inline bool isRestWord (const MelodyWord& word) { return word.size() == 1 && word[0].isRest(); }
inline bool isLongRestWord (const MelodyWord& word) { return isRestWord (word) && word[0].duration >= 2; }

bool holdsSoundingNote (const MelodyWord& word);
int totalDuration (const MelodyWord& word);
int totalDuration (const Melody& melody);

// Sum of all durations, leaving out rest words longer than one division (lead-ins and gaps).
int contentLength (const Melody& melody);

// The phrase of one one-division rest word that stands in when there is nothing to play.
Melody makeRestPlaceholder();
bool isRestPlaceholder (const Melody& melody);

MelodyNotes flattenMelody (const Melody& melody);

// Removes words without a sounding note from the end, and first from the start when bothEnds.
void trimRestWords (Melody& melody, bool bothEnds);

void appendRestWord (Melody& melody, int length);

// Sounding notes get 70, 90 on long notes and word ends, 105 on melodic peaks; lead-in and
// closing rests are left out of the shaping.
void shapeVelocities (Melody& melody);
