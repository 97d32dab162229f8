/*
 * Checks the harmonic type table against its parallel id and name lists and pins each type's chord
 * count and the pitch classes its chords cover. Types are found by exact id through
 * findHarmonicType, which returns null for anything else.
 */
#include "music/Constants.h"
#include "music/HarmonicTypes.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
// A set drops repeats and order, so this compares only which pitch classes a type uses, not how
// its chords spell them.
std::set<int> unionOf (const HarmonicType& type)
{
    std::set<int> pitchClasses;
    for (const auto& chord : type.chords)
        pitchClasses.insert (chord.begin(), chord.end());
    return pitchClasses;
}
} // namespace

TEST (HarmonicTypes, ParallelToIdAndNameLists)
{
    // The table and both lists must agree in length, as they are read by the same index.
    ASSERT_EQ (harmonicTypes.size(), 16u);
    ASSERT_EQ (harmonicTypeIds.size(), 16);
    ASSERT_EQ (harmonicTypeNames.size(), 16);

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (harmonicTypes[(size_t) k].id, harmonicTypeIds[k]) << k;

    // Index 9 and 10 are checked by name and id to catch a shift in either list.
    EXPECT_EQ (harmonicTypeNames[9], "HEPTATONIC OVERTONE");
    EXPECT_EQ (harmonicTypeIds[9], "heptatonic_overtone");
    EXPECT_EQ (harmonicTypeNames[10], "3 GENERATOR 1");
    EXPECT_EQ (harmonicTypeIds[10], "generator_3_1");
}

TEST (HarmonicTypes, ChordCountsAndUnions)
{
    struct Case
    {
        const char* id;
        size_t chordCount;
        std::set<int> pitchClasses;
    };

    // Types can share a pitch-class union, such as pentatonic_1a and pentatonic_2a, and differ
    // only in chord count and content.
    const Case cases[] = {
        { "overtone_1", 3, { 0, 2, 4, 7, 10 } },       { "pentatonic_1a", 3, { 0, 2, 4, 7, 9 } },
        { "pentatonic_1b", 3, { 0, 2, 5, 7, 9 } },     { "pentatonic_1c", 3, { 0, 2, 3, 7, 9 } },
        { "pentatonic_1d", 3, { 0, 1, 3, 7, 8 } },     { "overtone_2", 2, { 0, 2, 4, 6, 7, 9 } },
        { "hexatonic_1", 2, { 0, 2, 4, 5, 7, 9 } },    { "hexatonic_2", 2, { 0, 2, 3, 5, 7, 9 } },
        { "hexatonic_3", 2, { 0, 1, 3, 5, 7, 8 } },    { "heptatonic_overtone", 2, { 0, 2, 4, 6, 7, 9, 10 } },
        { "generator_3_1", 3, { 0, 2, 3, 7, 9, 10 } }, { "generator_3_2", 3, { 0, 2, 4, 7, 9, 11 } },
        { "generator_3_3", 3, { 0, 1, 3, 7, 8, 10 } }, { "pentatonic_2a", 5, { 0, 2, 4, 7, 9 } },
        { "pentatonic_2b", 5, { 0, 2, 4, 7, 10 } },    { "heptatonic", 6, { 0, 2, 4, 5, 7, 9, 11 } },
    };

    for (const auto& c : cases)
    {
        const auto* type = findHarmonicType (c.id);
        ASSERT_NE (type, nullptr) << c.id;
        EXPECT_EQ (type->chords.size(), c.chordCount) << c.id;
        EXPECT_EQ (unionOf (*type), c.pitchClasses) << c.id;
    }
}

TEST (HarmonicTypes, ChordAndNoteOrderIsKept)
{
    const auto* pentatonic = findHarmonicType ("pentatonic_2b");
    ASSERT_NE (pentatonic, nullptr);
    // Notes keep their written order, so { 4, 0 } stays with 0 after 4 instead of being sorted.
    const std::vector<std::vector<int>> expected { { 0, 7 }, { 2, 10 }, { 4, 0 }, { 7, 2 }, { 10, 4 } };
    EXPECT_EQ (pentatonic->chords, expected);

    const auto* heptatonic = findHarmonicType ("heptatonic");
    ASSERT_NE (heptatonic, nullptr);
    EXPECT_EQ (heptatonic->chords[3], (std::vector<int> { 5, 9, 0 }));
    EXPECT_EQ (heptatonic->chords[4], (std::vector<int> { 7, 11, 2 }));
}

TEST (HarmonicTypes, UnknownIdsFindNothing)
{
    EXPECT_EQ (findHarmonicType ("custom_1234"), nullptr);
    EXPECT_EQ (findHarmonicType (""), nullptr);
    // Lookup is case-sensitive, so "Heptatonic" finds nothing.
    EXPECT_EQ (findHarmonicType ("Heptatonic"), nullptr);
}
