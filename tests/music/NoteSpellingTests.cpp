#include "music/Constants.h"
#include "music/NoteSpelling.h"

#include <gtest/gtest.h>

TEST (NoteSpelling, Examples)
{
    struct Case
    {
        std::set<int> pitchSet;
        int pitch;
        const char* expected;
    };

    const Case cases[] = {
        { { 0, 4, 7 }, 4, "E" },
        { { 0, 4, 7 }, 1, "C#/Db" },                // not in C major
        { { 1, 5, 8 }, 5, "F" },
        { { 1, 5, 8 }, 1, "Db" },
        { { 1, 6, 10 }, 6, "Gb" },                  // root is the lowest element: Db major
        { { 6, 10, 13 }, 6, "F#" },
        { { 6, 10, 13 }, 1, "C#" },
        { { 2, 4, 5, 7, 9, 11, 12 }, 5, "F" },      // D Dorian
        { { 0, 1, 2 }, 1, "C#" },                   // fits no shape
        { { 0, 1, 2 }, 3, "Eb" },
        { { 0, 12 }, 0, "C" },                      // repeated interval fits no shape
        { { 20, 24, 27 }, 1, "Db" },                // below the lowest element, modulo 12
        { { 0, 4, 6 }, 6, "F#" },                   // acoustic on C
        { { 4, 5, 7 }, 5, "F" },                    // major does not fit, Phrygian on E does
        { { 60, 62, 64, 65, 67, 69, 71 }, 71, "B" },
        { { 0, 1, 2, 3, 4, 5, 6, 7 }, 10, "Bb" },   // more than seven intervals
    };

    for (const auto& c : cases)
        EXPECT_EQ (getNoteName (c.pitchSet, c.pitch), juce::String (c.expected))
            << "set of " << c.pitchSet.size() << " from " << *c.pitchSet.begin() << ", pitch " << c.pitch;
}

// Paint and audio code must never be taken down by an empty set: it reads as fitting no shape.
TEST (NoteSpelling, EmptySetFallsBackToDefaultNames)
{
    for (int pitch = 0; pitch < 24; ++pitch)
        EXPECT_EQ (getNoteName ({}, pitch), defaultNoteNames[(size_t) (pitch % 12)]);

    EXPECT_EQ (getNoteName ({}, 3), "Eb");
}

TEST (NoteSpelling, TablesMatchTheirShapes)
{
    // Every spelling names the pitch class that its shape, root and degree give.
    const juce::StringArray letters { "C", "", "D", "", "E", "F", "", "G", "", "A", "", "B" };

    for (size_t shape = 0; shape < 4; ++shape)
        for (int root = 0; root < 12; ++root)
            for (size_t degree = 0; degree < 7; ++degree)
            {
                const auto& name = noteSpellings[shape][(size_t) root][degree];
                const auto letter = letters.indexOf (name.substring (0, 1));
                ASSERT_GE (letter, 0) << name;
                auto pc = letter;
                for (auto c : name.substring (1))
                    pc += (c == '#') ? 1 : -1;
                EXPECT_EQ (juce::negativeAwareModulo (pc, 12), (root + scaleShapes[shape][degree]) % 12)
                    << "shape " << shape << " root " << root << " degree " << degree << ": " << name;
            }

    EXPECT_EQ (noteSpellings[1][6][3], "B#");
    EXPECT_EQ (noteSpellings[2][8][2], "Cb");
    EXPECT_EQ (noteSpellings[3][10][1], "Cb");
    EXPECT_EQ (noteSpellings[0][6][6], "E#");
}
