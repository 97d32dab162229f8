/*
 * Defines the built-in harmonies and finds one by its id with a linear scan.
 */
#include "HarmonicTypes.h"

// The ids repeat harmonicTypeIds in order. A chord holds one to four pitch classes and a harmony
// two to six chords; notes are not sorted, as in { 4, 0 } of pentatonic_2a, where 0 follows 4.
const std::vector<HarmonicType> harmonicTypes {
    { "overtone_1",          { { 0, 7 }, { 4, 10 }, { 2 } } },
    { "pentatonic_1a",       { { 0, 7 }, { 2, 9 }, { 4 } } },
    { "pentatonic_1b",       { { 0, 7 }, { 2, 9 }, { 5 } } },
    { "pentatonic_1c",       { { 0, 7 }, { 2, 9 }, { 3 } } },
    { "pentatonic_1d",       { { 0, 7 }, { 1, 8 }, { 3 } } },
    { "overtone_2",          { { 0, 4, 7 }, { 2, 6, 9 } } },
    { "hexatonic_1",         { { 0, 4, 7 }, { 2, 5, 9 } } },
    { "hexatonic_2",         { { 0, 3, 7 }, { 2, 5, 9 } } },
    { "hexatonic_3",         { { 0, 3, 7 }, { 1, 5, 8 } } },
    { "heptatonic_overtone", { { 0, 4, 7, 10 }, { 2, 6, 9 } } },
    { "generator_3_1",       { { 0, 7 }, { 2, 9 }, { 3, 10 } } },
    { "generator_3_2",       { { 0, 7 }, { 2, 9 }, { 4, 11 } } },
    { "generator_3_3",       { { 0, 7 }, { 1, 8 }, { 3, 10 } } },
    { "pentatonic_2a",       { { 0, 7 }, { 2, 9 }, { 4, 0 }, { 7, 2 }, { 9, 4 } } },
    { "pentatonic_2b",       { { 0, 7 }, { 2, 10 }, { 4, 0 }, { 7, 2 }, { 10, 4 } } },
    { "heptatonic",          { { 0, 4, 7 }, { 2, 5, 9 }, { 4, 7, 11 }, { 5, 9, 0 }, { 7, 11, 2 }, { 9, 0, 4 } } },
};

const HarmonicType* findHarmonicType (const juce::String& id)
{
    // The first record whose id equals the text, case-sensitive; the pointer points into the
    // constant vector.
    for (const auto& type : harmonicTypes)
        if (type.id == id)
            return &type;

    return nullptr;
}
