/*
 * Shared fixtures for the PhraseGenerator tests: a chord cycle, settings for each mode index, and
 * helpers that extract the rhythm of sounding notes. settingsFor fixes the range at 55..79, the
 * words per phrase at 2..3 and the spacing at 6, and tests check pitches and gaps against these
 * numbers.
 */
#pragma once

#include "engine/MelodyTypes.h"
#include "engine/PhraseGenerator.h"

#include <vector>

namespace melodytest
{
// A cycle of n divisions alternating C major and F major every four divisions.
inline std::vector<std::vector<int>> alternatingChords (int n)
{
    std::vector<std::vector<int>> chords;
    for (int i = 0; i < n; ++i)
        chords.push_back ((i / 4) % 2 == 0 ? std::vector<int> { 0, 4, 7 } : std::vector<int> { 5, 9, 0 });
    return chords;
}

// Index 0 sets none of the three flags, so it is solo; indices 1 to 3 set exactly one flag each.
inline PhraseGenerator::Settings settingsFor (int modeIndex)
{
    PhraseGenerator::Settings s;
    s.fixBeginning = modeIndex == 1;
    s.fixEnding = modeIndex == 2;
    s.direct = modeIndex == 3;
    s.rangeBottom = 55;
    s.rangeTop = 79;
    s.development = 20;
    s.density = 50;
    s.wordsMin = 2;
    s.wordsMax = 3;
    s.spacing = 6;
    return s;
}

inline std::vector<int> soundingDurations (const Melody& melody)
{
    std::vector<int> durations;
    for (const auto& word : melody)
        for (const auto& note : word)
            if (! note.isRest())
                durations.push_back (note.duration);
    return durations;
}

inline int soundingNoteCount (const Melody& melody)
{
    return (int) soundingDurations (melody).size();
}
} // namespace melodytest
