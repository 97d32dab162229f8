/*
 * Tests the melody helpers. shapeVelocities gives 70, 90 or 105 by position and contour, leaving
 * rests and rest words alone. contentLength leaves out the closing long rest, and trimRestWords
 * removes words without sounding notes, trailing only or at both ends. MelodyWord is a
 * fixed-capacity list whose push_back and insert return false once it is full.
 */
#include "engine/MelodyTypes.h"

#include <gtest/gtest.h>

namespace
{
// Every note starts at velocity 80, so any velocity that changes shows the effect of shaping.
MelodyNote n (int pitch, int duration) { return { pitch, duration, 80 }; }
} // namespace

TEST (MelodyTypes, ShapeVelocitiesMarksWordEndsLongNotesAndPeaks)
{
    Melody melody;
    melody.push_back (makeRestWord (3)); // lead-in: left alone
    melody.push_back ({ n (60, 1), n (62, 1), n (64, 1), n (-1, 1) });
    melody.push_back ({ n (67, 1), n (65, 2), n (62, 1) });
    melody.push_back (makeRestWord (5)); // gap: left alone

    shapeVelocities (melody);

    EXPECT_EQ (melody[0][0].velocity, 80);
    EXPECT_EQ (melody[1][0].velocity, 70);
    EXPECT_EQ (melody[1][1].velocity, 70);
    EXPECT_EQ (melody[1][2].velocity, 90) << "before a rest";
    EXPECT_EQ (melody[1][3].velocity, 80) << "rests keep theirs";
    // 67 is higher than the previous sounding note, 64, and the next one, 65, so it is a peak.
    EXPECT_EQ (melody[2][0].velocity, 105) << "higher than both neighbours";
    EXPECT_EQ (melody[2][1].velocity, 90) << "long note";
    EXPECT_EQ (melody[2][2].velocity, 90) << "last event";
    EXPECT_EQ (melody[3][0].velocity, 80);
}

TEST (MelodyTypes, ContentLengthLeavesOutLongRests)
{
    Melody melody;
    melody.push_back (makeRestWord (1));
    melody.push_back ({ n (60, 2), n (-1, 1) });
    melody.push_back ({ n (60, 1) });
    melody.push_back (makeRestWord (7));
    // The content counts the leading one-division rest word: 1 + 2 + 1 + 1 = 5. The seven-division
    // rest word brings the total to 12, and flattening yields five events: two rests, two notes
    // and the separator.
    EXPECT_EQ (contentLength (melody), 5);
    EXPECT_EQ (totalDuration (melody), 12);
    EXPECT_EQ (flattenMelody (melody).size(), 5);
}

TEST (MelodyTypes, TrimRestWordsRemovesWordsWithoutSoundingNotes)
{
    Melody melody;
    melody.push_back (makeRestWord (4));
    melody.push_back ({});
    melody.push_back ({ n (60, 1) });
    melody.push_back ({ n (-1, 1), n (-1, 2) });
    melody.push_back (makeRestWord (3));

    auto trailingOnly = melody;
    // Trailing-only trimming removes the all-rest word and the closing rest word, leaving the
    // leading rest, the empty word and the note.
    trimRestWords (trailingOnly, false);
    EXPECT_EQ (trailingOnly.size(), 3);

    // Trimming both ends also removes the leading rest word and the empty word.
    trimRestWords (melody, true);
    ASSERT_EQ (melody.size(), 1);
    EXPECT_EQ (melody[0][0].pitch, 60);
}

TEST (MelodyTypes, FixedListStaysWithinItsCapacity)
{
    MelodyWord word;
    for (int i = 0; i < MelodyWord::capacity(); ++i)
        EXPECT_TRUE (word.push_back (n (i, 1)));
    EXPECT_FALSE (word.push_back (n (99, 1)));
    EXPECT_FALSE (word.insert (0, n (99, 1)));
    EXPECT_EQ (word.size(), MelodyWord::capacity());

    // Erasing index 0 shifts the pitches down to 1, 2, 3 and so on; inserting at 2 then puts 99
    // between 2 and 3.
    word.erase (0);
    EXPECT_TRUE (word.insert (2, n (99, 1)));
    EXPECT_EQ (word[0].pitch, 1);
    EXPECT_EQ (word[2].pitch, 99);
    EXPECT_EQ (word[3].pitch, 3);
}
