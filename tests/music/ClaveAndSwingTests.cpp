/*
 * Checks the rhythm tables and the text parsing behind them. The clave map is keyed by the
 * division menu texts; each entry holds pattern texts, which expand into digit runs, then into
 * group lengths and a per-pulse onset grid. Swing pattern texts turn into fractional pulse onsets
 * within one beat. Several tests pin how malformed or huge input is refused or clamped instead of
 * crashing or allocating without bound.
 */
#include "music/ClaveMap.h"
#include "music/ClavePattern.h"
#include "music/NumberText.h"
#include "music/Constants.h"
#include "music/SwingPatterns.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

namespace
{
// Starts the sum at int 0, so the result stays int and compares directly with the parsed division
// counts.
int sumOf (const std::vector<int>& values) { return std::accumulate (values.begin(), values.end(), 0); }
} // namespace

// The map and the division menu must hold the same 16 texts, one entry each, so any menu choice
// finds its entry.
TEST (ClaveMap, KeysAreExactlyTheDivisionChoices)
{
    ASSERT_EQ (claveMap.size(), 16u);

    for (const auto& division : divisionNames)
        EXPECT_EQ (claveMap.count (division), 1u) << division;
}

TEST (ClaveMap, EveryPatternFillsItsCycle)
{
    for (const auto& [division, entry] : claveMap)
    {
        // The pulse count is the number that leads the key, e.g. 12 for "12 (4x3)", so for "33
        // 222" the groups sum to 12 and the onset grid has 12 slots.
        const auto divisions = parseLeadingInteger (division);
        ASSERT_FALSE (entry.patterns.isEmpty()) << division;

        for (const auto& pattern : entry.patterns)
        {
            EXPECT_EQ (sumOf (getClaveGroupLengths (pattern)), divisions) << division << " " << pattern;
            EXPECT_EQ ((int) getClaveOnsets (pattern).size(), divisions) << division << " " << pattern;
        }
    }
}

TEST (ClaveMap, BeatSizeAndMenus)
{
    // The two 12-pulse entries share one pattern list and differ only in how the beat is grouped.
    const auto& twelveByThree = claveMap.at ("12 (4x3)");
    const auto& twelveByFour = claveMap.at ("12 (3x4)");
    EXPECT_TRUE (twelveByThree.threePulseBeats);
    EXPECT_FALSE (twelveByFour.threePulseBeats);
    EXPECT_EQ (twelveByThree.patterns, twelveByFour.patterns);
    EXPECT_EQ (twelveByThree.patterns, juce::StringArray ({ "33 33", "222 222", "33 222", "32 322" }));

    EXPECT_EQ (claveMap.at ("48 (16x3)").patterns.size(), 10);
    EXPECT_EQ (claveMap.at ("16").patterns[6], "322 3222");
    EXPECT_EQ (claveMap.at ("64").patterns[0], "(2)x32");

    // Every "x3" key and the plain 6, 9 and 18 use three-pulse beats; every "x4" key and the plain
    // 4, 8, 16, 32 and 64 do not.
    for (const auto* key : { "6", "9", "18", "24 (8x3)", "36 (12x3)", "48 (16x3)" })
        EXPECT_TRUE (claveMap.at (key).threePulseBeats) << key;
    for (const auto* key : { "4", "8", "16", "24 (6x4)", "32", "36 (9x4)", "48 (12x4)", "64" })
        EXPECT_FALSE (claveMap.at (key).threePulseBeats) << key;
}

TEST (ClaveMap, LookupOfDamagedTexts)
{
    // Lookup needs the whole key: "36" alone matches neither 36-pulse entry and gives null instead
    // of a guess.
    ASSERT_NE (findClaveEntry ("36 (9x4)"), nullptr);
    EXPECT_EQ (findClaveEntry ("36 (9x4)")->patterns.size(), 5);
    EXPECT_EQ (findClaveEntry ("36"), nullptr);
    EXPECT_EQ (findClaveEntry (""), nullptr);

    EXPECT_EQ (&getSwingPatternsFor ("12 (4x3)"), &swingPatterns3);
    EXPECT_EQ (&getSwingPatternsFor ("12 (3x4)"), &swingPatterns4);
    // Unknown text falls back to the four-pulse swing list rather than failing.
    EXPECT_EQ (&getSwingPatternsFor ("garbage"), &swingPatterns4);
}

TEST (ClavePattern, Expansion)
{
    struct Case
    {
        const char* text;
        const char* expanded;
    };

    const Case cases[] = {
        { "(332)x2", "332332" },
        { "33 222", "33222" },
        { "(3222)x4", "3222322232223222" },
        { "3(2)x4", "2222" },         // text outside the brackets is dropped
        { "(2)x", "" },               // no count
        { "(2)x0", "" },
        { "(2)x-3", "" },
        { "", "" },
        { "(33 222)x2", "3322233222" },
        { "(2)x 4", "2222" },         // blanks go before anything else
        { "(2x3", "(2x3" },           // no ")" at all: not a repetition
        { ")(2x3", "2x32x32x3" },     // no ")" after "(": inner runs to the end
    };

    for (const auto& c : cases)
        EXPECT_EQ (expandClavePattern (c.text), juce::String (c.expanded)) << c.text;

    // A count of 24 is well inside the length limit.
    EXPECT_EQ (expandClavePattern ("(2)x24"), juce::String::repeatedString ("2", 24));
}

TEST (ClavePattern, AbsurdRepeatCountsAreRefused)
{
    // Each text would expand past the limit: "(332)x100" gives 300 digits and "(2)x257" gives 257,
    // both over 256, and the two huge counts must not overflow into a small one.
    for (const auto* text : { "(2)x2000000000", "(2)x99999999999999999999", "(332)x100", "(2)x257" })
    {
        EXPECT_TRUE (expandClavePattern (text).isEmpty()) << text;
        EXPECT_TRUE (getClaveGroupLengths (text).empty()) << text;
        EXPECT_TRUE (getClaveOnsets (text).empty()) << text;
    }

    // Exactly at the limit is allowed, so "(2)x256" expands to the full 256 digits, while a plain
    // run one digit longer is refused.
    EXPECT_EQ (expandClavePattern ("(2)x256").length(), maxExpandedClaveLength);
    EXPECT_TRUE (expandClavePattern (juce::String::repeatedString ("3", maxExpandedClaveLength + 1)).isEmpty());
}

TEST (ClavePattern, GroupsAndOnsets)
{
    // "(3222)x4" has four groups per repeat, 16 in all, and 3+2+2+2 = 9 pulses per repeat, 36 in
    // all.
    EXPECT_EQ (getClaveGroupLengths ("(3222)x4").size(), 16u);
    EXPECT_EQ (sumOf (getClaveGroupLengths ("(3222)x4")), 36);
    EXPECT_EQ (getClaveGroupLengths ("33 222"), (std::vector<int> { 3, 3, 2, 2, 2 }));
    EXPECT_EQ (sumOf (getClaveGroupLengths ("(3322222)x2")), 32);
    // Characters other than digits are skipped rather than ending the parse.
    EXPECT_EQ (getClaveGroupLengths ("3a2-"), (std::vector<int> { 3, 2 }));

    // A 0 digit is a one-pulse group, never an empty one.
    EXPECT_EQ (getClaveGroupLengths ("302"), (std::vector<int> { 3, 1, 2 }));

    // Groups 3, 3, 2 put onsets at pulses 0, 3 and 6 of 8.
    EXPECT_EQ (getClaveOnsets ("332"),
               (std::vector<bool> { true, false, false, true, false, false, true, false }));
}

TEST (ClavePattern, Rotation)
{
    const std::vector<int> items { 0, 1, 2, 3, 4 };
    // Rotation is modulo the size: 12 on five items acts as 2, and -1 as 4.
    EXPECT_EQ (rotatedLeft (items, 2), (std::vector<int> { 2, 3, 4, 0, 1 }));
    EXPECT_EQ (rotatedLeft (items, -1), (std::vector<int> { 4, 0, 1, 2, 3 }));
    EXPECT_EQ (rotatedLeft (items, 12), (std::vector<int> { 2, 3, 4, 0, 1 }));
    EXPECT_TRUE (rotatedLeft (std::vector<int> {}, 3).empty());

    EXPECT_EQ (wrapRotation (41, 48), 41);
    EXPECT_EQ (wrapRotation (-1, 5), 4);
    // INT_MIN is -2147483648, which is -2 modulo 7, hence 5; the wrap must not overflow on
    // negation.
    EXPECT_EQ (wrapRotation (std::numeric_limits<int>::min(), 7), 5);
    // A zero size wraps to 0 instead of dividing by zero.
    EXPECT_EQ (wrapRotation (3, 0), 0);

    // Rotating onsets 0, 3, 6 of 8 left by one moves them to 7, 2 and 5.
    const auto onsets = rotatedLeft (getClaveOnsets ("332"), 1);
    EXPECT_EQ (onsets, (std::vector<bool> { false, false, true, false, false, true, false, true }));
}

TEST (ClavePattern, LeadingIntegers)
{
    EXPECT_EQ (parseLeadingInteger ("12 (4x3)"), 12);
    EXPECT_EQ (parseLeadingInteger (""), 0);
    EXPECT_EQ (parseLeadingInteger ("  -7abc"), -7);
    EXPECT_EQ (parseLeadingInteger ("+5"), 5);
    EXPECT_EQ (parseLeadingInteger ("abc"), 0);
    // Values past the int range clamp to its ends instead of wrapping.
    EXPECT_EQ (parseLeadingInteger ("99999999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ (parseLeadingInteger ("-99999999999999"), std::numeric_limits<int>::min());
}

TEST (SwingPatterns, Lists)
{
    ASSERT_EQ (swingPatterns3.size(), 14);
    ASSERT_EQ (swingPatterns4.size(), 22);
    EXPECT_EQ (swingPatterns3[0], "111");
    EXPECT_EQ (swingPatterns4[0], "1111");
    // The first and last entries pin the list order, which menus and saved swing choices may
    // depend on.
    EXPECT_EQ (swingPatterns3[13], "344");
    EXPECT_EQ (swingPatterns4[21], "5557");

    for (const auto& s : swingPatterns3)
        EXPECT_EQ (s.length(), 3) << s;
    for (const auto& s : swingPatterns4)
        EXPECT_EQ (s.length(), 4) << s;
}

TEST (SwingPatterns, PulseOnsets)
{
    const auto expectOnsets = [] (const char* swing, std::vector<float> expected)
    {
        const auto onsets = getSwingPulseOnsets (swing);
        ASSERT_EQ (onsets.size(), expected.size()) << swing;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (onsets[i], expected[i], 1e-6f) << swing << " pulse " << i;
    };

    // Onsets are running sums over the digit total: for "212" the total is 5, giving 0, 2/5 and
    // 3/5.
    expectOnsets ("212", { 0.0f, 0.4f, 0.6f });
    expectOnsets ("3232", { 0.0f, 0.3f, 0.5f, 0.8f });
    expectOnsets ("111", { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f });
    expectOnsets ("5", { 0.0f });
    expectOnsets ("", {});
    expectOnsets ("abc", {});

    // Zero digits never give a zero-length pulse or a division by zero.
    expectOnsets ("000", { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f });
    // A 0 digit weighs like a 1: weights 2, 1, 1 total 4, giving 0, 2/4 and 3/4.
    expectOnsets ("201", { 0.0f, 0.5f, 0.75f });

    // No listed pattern may put a pulse at or past the end of the beat.
    for (const auto& list : { swingPatterns3, swingPatterns4 })
        for (const auto& s : list)
            for (auto onset : getSwingPulseOnsets (s))
                EXPECT_TRUE (std::isfinite (onset) && onset >= 0.0f && onset < 1.0f) << s;
}

// Numbers from outside: read like JUCE's getDoubleValue, without its overflow on long exponents.
TEST (ClavePattern, LeadingNumbersReadLikeJuceWithoutOverflow)
{
    // "+3/2" reads as 3 because parsing stops at the slash; an exponent too large or too small
    // saturates to infinity or zero.
    const std::vector<std::pair<const char*, double>> cases {
        { "1.5", 1.5 }, { "  -2e1x", -20.0 }, { "+3/2", 3.0 }, { "", 0.0 }, { "abc", 0.0 },
        { "62E300553005", std::numeric_limits<double>::infinity() }, { "1e-99999", 0.0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseLeadingNumber (text), expected) << text;
}
