/*
 * Pins the four phrase modes: their menu names in order and which of the fix-ending, fix-beginning
 * and direct flags each one sets.
 */
#include "music/PhraseModes.h"

#include <gtest/gtest.h>

TEST (PhraseModes, TableAndNames)
{
    ASSERT_EQ (phraseModes.size(), 4u);
    EXPECT_EQ (phraseModeNames,
               juce::StringArray ({ "Solo Mode", "Fix Phrase Beginning", "Fix Phrase Ending", "Direct Mode" }));

    struct Flags
    {
        bool fixEnding, fixBeginning, direct;
    };
    // Solo mode sets no flag; each other mode sets exactly one.
    const Flags expected[] = { { false, false, false }, { false, true, false }, { true, false, false }, { false, false, true } };

    for (size_t i = 0; i < 4; ++i)
    {
        // Each mode's name must equal the menu entry at its index.
        EXPECT_EQ (phraseModes[i].name, phraseModeNames[(int) i]);
        EXPECT_EQ (phraseModes[i].fixEnding, expected[i].fixEnding) << i;
        EXPECT_EQ (phraseModes[i].fixBeginning, expected[i].fixBeginning) << i;
        EXPECT_EQ (phraseModes[i].direct, expected[i].direct) << i;
    }
}
