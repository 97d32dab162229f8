/*
 * Unit tests for PhraseGenerator outside the engine. Each generatePhrase call takes the previous
 * phrase, records onset and advances position by the new phrase's total duration. Tests therefore
 * chain calls, feeding each result back as the next input. They check the placeholder with no
 * chords, syllable-count weights, pitch range and chord fit, word separators and velocities, and
 * the gap rules of each mode. They also cover development, density, the nextPitch fallbacks and
 * the reordering of crossed settings.
 */
#include "MelodyTestHelpers.h"


#include <gtest/gtest.h>

#include <set>

using namespace melodytest;

namespace
{
PhraseGenerator makeGenerator (int modeIndex, int divisions = 16)
{
    PhraseGenerator generator;
    generator.applySettings (settingsFor (modeIndex));
    // Settings are applied before the chord sequence is set.
    generator.setChordSequence (alternatingChords (divisions));
    return generator;
}

bool pitchFitsDivision (int pitch, const std::vector<int>& chord)
{
    // Matches by pitch class (pitch % 12), which relies on non-negative sounding pitches.
    for (int pitchClass : chord)
        if (pitch % 12 == pitchClass)
            return true;
    return false;
}
} // namespace

TEST (PhraseGenerator, EmptyChordsGiveTheRestPlaceholderAndOneDivision)
{
    PhraseGenerator generator;
    generator.seed (1);
    generator.applySettings (settingsFor (0));
    generator.position = 7;

    // With no chord sequence set, both calls return the rest placeholder and advance position by
    // exactly one, from 7 to 8 and then 9.
    EXPECT_TRUE (isRestPlaceholder (generator.generatePhrase (makeRestPlaceholder())));
    EXPECT_EQ (generator.position, 8);
    EXPECT_TRUE (isRestPlaceholder (generator.generateNewPhrase()));
    EXPECT_EQ (generator.position, 9);
}

TEST (PhraseGenerator, SyllableCountsFollowTheirWeights)
{
    PhraseGenerator generator;
    generator.seed (2);
    // The weights sum to 3641, and 36410 draws are ten times that, so each count should be near
    // ten times its weight. The tolerance is five standard deviations plus 5, and counts[0] stays
    // unused.
    const double expected[] = { 1178, 1132, 733, 430, 132, 36 };
    int counts[7] = {};
    const int draws = 36410;
    for (int i = 0; i < draws; ++i)
    {
        const auto n = generator.drawSyllableCount();
        ASSERT_GE (n, 1u);
        ASSERT_LE (n, 6u);
        ++counts[n];
    }
    for (int n = 1; n <= 6; ++n)
        EXPECT_NEAR (counts[n], expected[n - 1] * 10.0, 5.0 * std::sqrt (expected[n - 1] * 10.0) + 5.0) << n;
}

TEST (PhraseGenerator, EveryPitchLiesInTheRangeAndTheChordOfItsDivision)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        auto generator = makeGenerator (mode);
        generator.seed (100 + (unsigned) mode);
        const auto chords = alternatingChords (16);
        Melody previous = generator.generateNewPhrase();

        for (int i = 0; i < 50; ++i)
        {
            const int start = generator.position;
            const auto phrase = generator.generatePhrase (previous);
            // `at` tracks the division each event starts on, and the chord for that event is
            // chords[at % 16].
            int at = start;
            for (const auto& word : phrase)
                for (const auto& note : word)
                {
                    if (! note.isRest())
                    {
                        EXPECT_GE (note.pitch, 55);
                        EXPECT_LE (note.pitch, 79);
                        EXPECT_TRUE (pitchFitsDivision (note.pitch, chords[(size_t) (at % 16)])) << note.pitch << " at " << at;
                    }
                    EXPECT_GE (note.duration, 1);
                    at += note.duration;
                }
            // Position must advance by the sum of all durations, including the closing gap.
            EXPECT_EQ (at, generator.position);
            previous = phrase;
        }
    }
}

TEST (PhraseGenerator, WordsEndOnSeparatorsAndVelocitiesAreShaped)
{
    auto generator = makeGenerator (0);
    generator.seed (3);
    Melody previous = generator.generateNewPhrase();

    for (int i = 0; i < 200; ++i)
    {
        auto phrase = generator.generatePhrase (previous);
        ASSERT_GE (phrase.size(), 2);
        ASSERT_TRUE (isLongRestWord (phrase.back())) << "the gap closes the phrase";

        for (int w = 0; w < phrase.size() - 1; ++w)
        {
            const auto& word = phrase[w];
            ASSERT_FALSE (word.empty());
            // Words before the last content word end on a one-division rest separator; the last
            // content word ends on a sounding note, just ahead of the gap word.
            const bool lastWord = w == phrase.size() - 2;
            const auto& end = word.back();
            if (lastWord)
                EXPECT_FALSE (end.isRest());
            else
                EXPECT_EQ (end, (MelodyNote { -1, 1, 80 }));

            for (const auto& note : word)
                if (! note.isRest())
                    EXPECT_TRUE (note.velocity == 70 || note.velocity == 90 || note.velocity == 105) << note.velocity;
                else
                    EXPECT_EQ (note.duration, 1);
        }
        previous = phrase;
    }
}

TEST (PhraseGenerator, SoloGapsLieBetweenSpacingAndTwoMore)
{
    auto generator = makeGenerator (0);
    generator.seed (4);
    Melody previous = generator.generateNewPhrase();
    std::set<int> gaps;
    for (int i = 0; i < 100; ++i)
    {
        previous = generator.generatePhrase (previous);
        // The gap is the single rest that forms the last word; with spacing 6, every draw is 6, 7
        // or 8.
        gaps.insert (previous.back()[0].duration);
    }
    EXPECT_EQ (gaps, (std::set<int> { 6, 7, 8 }));
}

TEST (PhraseGenerator, FixedModesPlaceEveryFollowingPhraseOnItsMarker)
{
    for (int mode : { 1, 2 })
        for (int marker : { 0, 5, 15 })
        {
            auto generator = makeGenerator (mode);
            generator.seed ((unsigned) (mode * 100 + marker));
            auto settings = settingsFor (mode);
            settings.fixedBeginningPosition = marker;
            settings.fixedEndingPosition = marker;
            settings.development = 60;
            generator.applySettings (settings);

            // One phrase is generated from the new phrase before the loop, so every checked phrase
            // follows a full phrase with a gap.
            Melody previous = generator.generatePhrase (generator.generateNewPhrase());
            for (int i = 0; i < 40; ++i)
            {
                const int phraseStart = generator.position;
                const auto phrase = generator.generatePhrase (previous);
                const int length = contentLength (phrase);
                const int gap = phrase.back()[0].duration;

                // onset must equal the position from before the call.
                EXPECT_EQ (generator.onset, phraseStart);
                if (mode == 1)
                    EXPECT_EQ (phraseStart % 16, marker);
                else
                    EXPECT_EQ ((phraseStart + length - 1) % 16, marker);
                EXPECT_GE (gap, 3);
                EXPECT_LT (gap, 3 + 16);
                previous = phrase;
            }
        }
}

TEST (PhraseGenerator, FixBeginningGapBelowThreeGrowsByACycle)
{
    auto generator = makeGenerator (1);
    generator.settings.fixedBeginningPosition = 0;
    // The content ends at division 14, two before the next marker at 16. A gap of 2 is below
    // three, so it grows by a cycle to 18. Starting one division earlier, the content ends at 13
    // and the gap of 3 is kept.
    generator.position = 32 + 10; // content of length 4 ends at division 14
    EXPECT_EQ (generator.phraseGap (4, 0), 18);
    generator.position = 32 + 9;
    EXPECT_EQ (generator.phraseGap (4, 0), 3);
}

TEST (PhraseGenerator, FixEndingGapTable)
{
    auto generator = makeGenerator (2);
    // The last case works out as 10 - 9 = 1, which is below three, so a full cycle is added: 1 +
    // 16 = 17.
    generator.settings.fixedEndingPosition = 15;
    generator.position = 0;
    // Next content of 6 must occupy 10..15; this phrase ends at 4.
    EXPECT_EQ (generator.phraseGap (4, 6), 6);
    // Without a lookahead the plain spacing is used.
    EXPECT_EQ (generator.phraseGap (4, 0), 6);
    // Ending at 9 would leave no room: one cycle more.
    EXPECT_EQ (generator.phraseGap (9, 6), 17);
}

TEST (PhraseGenerator, DevelopmentZeroKeepsTheRhythm)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        auto generator = makeGenerator (mode);
        generator.seed (5 + (unsigned) mode);
        auto settings = settingsFor (mode);
        settings.development = 0;
        generator.applySettings (settings);

        Melody previous = generator.generatePhrase (generator.generateNewPhrase());
        // With development 0, every later phrase must repeat this list of sounding durations.
        const auto rhythm = soundingDurations (previous);
        for (int i = 0; i < 10; ++i)
        {
            previous = generator.generatePhrase (previous);
            EXPECT_EQ (soundingDurations (previous), rhythm) << "mode " << mode;
        }
    }
}

TEST (PhraseGenerator, WordCountStaysInsideTheRangeWhenNothingIsOutside)
{
    auto generator = makeGenerator (0);
    generator.seed (6);
    auto settings = settingsFor (0);
    settings.wordsMin = 3;
    settings.wordsMax = 3;
    settings.development = 100;
    generator.applySettings (settings);

    Melody previous = generator.generateNewPhrase();
    // generateNewPhrase returns three words with no gap; each generatePhrase adds the gap word,
    // making four.
    ASSERT_EQ (previous.size(), 3);
    for (int i = 0; i < 50; ++i)
    {
        previous = generator.generatePhrase (previous);
        EXPECT_EQ (previous.size(), 4) << "three words and the gap: only variations are allowed";
    }
}

TEST (PhraseGenerator, DevelopmentMovesTheWordCountTowardsTheRange)
{
    auto generator = makeGenerator (0);
    generator.seed (7);
    auto settings = settingsFor (0);
    settings.wordsMin = 6;
    settings.wordsMax = 8;
    settings.development = 100;
    generator.applySettings (settings);

    Melody previous;
    // The starting phrase has one word, below the range of 6..8. After six phrases, the words
    // excluding the gap must lie within the range.
    previous.push_back ({ { 0, 1, 80 }, { 0, 2, 80 } });
    for (int i = 0; i < 6; ++i)
        previous = generator.generatePhrase (previous);
    EXPECT_GE (previous.size() - 1, 6);
    EXPECT_LE (previous.size() - 1, 8);
}

TEST (PhraseGenerator, DensityDecidesSyllableLengths)
{
    auto generator = makeGenerator (0);
    generator.seed (8);
    for (int density : { 0, 100 })
    {
        auto settings = settingsFor (0);
        settings.density = density;
        generator.applySettings (settings);
        // Calls generateWords directly for five words. Density 100 must give only one-division
        // syllables and density 0 only two-division ones.
        const auto phrase = generator.generateWords (5, false, nullptr);
        for (int d : soundingDurations (phrase))
            EXPECT_EQ (d, density == 100 ? 1 : 2);
    }
}

TEST (PhraseGenerator, RestPlaceholderStartsAFreshPhraseWithoutGap)
{
    auto generator = makeGenerator (1);
    generator.seed (9);
    generator.onset = 3;
    // From the placeholder, no gap word is appended, the preset onset of 3 is kept, and position
    // grows from 0 to the phrase's duration.
    const auto phrase = generator.generatePhrase (makeRestPlaceholder());
    ASSERT_FALSE (phrase.empty());
    EXPECT_FALSE (phrase.back().back().isRest());
    EXPECT_EQ (generator.onset, 3);
    EXPECT_EQ (generator.position, totalDuration (phrase));
}

TEST (PhraseGenerator, NextPitchFallbacks)
{
    PhraseGenerator generator;
    auto settings = settingsFor (0);

    // One class (C), previous pitch F#4: every C within an octave is six steps away, weight 0.
    settings.rangeBottom = 40;
    settings.rangeTop = 90;
    generator.applySettings (settings);
    generator.setChordSequence ({ { 0 } });
    // The middle is (40 + 90) / 2 = 65, so 60, five away, beats 72, seven away.
    EXPECT_EQ (generator.nextPitch (66), 60) << "nearest to the middle (65) of C4 and C5";

    // A range narrower than an octave without any pitch of the class gives the middle.
    settings.rangeBottom = 61;
    settings.rangeTop = 70;
    generator.applySettings (settings);
    // The middle is (61 + 70) / 2 = 65, since integer division drops the half.
    EXPECT_EQ (generator.nextPitch (64), 65);

    // No candidate within an octave: nearest class pitch to the middle.
    settings.rangeBottom = 40;
    settings.rangeTop = 90;
    generator.applySettings (settings);
    // Previous pitch 10 is far below the range, and 60 is the C nearest to the middle, 65.
    EXPECT_EQ (generator.nextPitch (10), 60);
}

TEST (PhraseGenerator, CrossedSettingsAreOrderedBeforeDrawing)
{
    PhraseGenerator generator;
    generator.seed (10);
    auto settings = settingsFor (0);
    settings.rangeBottom = 79;
    settings.rangeTop = 55;
    settings.wordsMin = 5;
    settings.wordsMax = 2;
    generator.applySettings (settings);
    generator.setChordSequence (alternatingChords (16));

    // applySettings swaps the crossed bounds, so bottom is at most top and the minimum word count
    // at most the maximum.
    EXPECT_EQ (generator.settings.rangeBottom, 55);
    EXPECT_EQ (generator.settings.rangeTop, 79);
    EXPECT_EQ (generator.settings.wordsMin, 2);
    EXPECT_EQ (generator.settings.wordsMax, 5);

    Melody previous = generator.generateNewPhrase();
    for (int i = 0; i < 20; ++i)
    {
        previous = generator.generatePhrase (previous);
        for (const auto& word : previous)
            for (const auto& note : word)
                if (! note.isRest())
                {
                    EXPECT_GE (note.pitch, 55);
                    EXPECT_LE (note.pitch, 79);
                }
    }
}
