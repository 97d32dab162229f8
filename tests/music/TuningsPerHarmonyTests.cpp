/*
 * Tests the per-harmony tuning table. harmonyTunings maps each harmony id to an ordered list of
 * HarmonyTuning entries, getTuningsForHarmony looks a list up by id, and findTuningPreset resolves
 * a tuning name to a preset. The tests check that the table has 16 entries, that every id in
 * harmonicTypeIds leads with "12edo" followed by known presets, the exact lists of several
 * harmonies, that only one entry in the whole table carries the wolf flag, and that unknown ids
 * give an empty list.
 */
#include "music/Constants.h"
#include "music/TuningPresets.h"
#include "music/TuningsPerHarmony.h"

#include <gtest/gtest.h>

namespace
{
// Collects the names in list order so that a whole list can be compared with one EXPECT_EQ;
// StringArray equality is element by element, so a reordered list fails.
juce::StringArray namesOf (const std::vector<HarmonyTuning>& tunings)
{
    juce::StringArray names;
    for (const auto& t : tunings)
        names.add (t.tuningName);
    return names;
}
} // namespace

TEST (TuningsPerHarmony, EveryHarmonyHasItsList)
{
    ASSERT_EQ (harmonyTunings.size(), 16u);

    for (const auto& id : harmonicTypeIds)
    {
        const auto tunings = getTuningsForHarmony (id);
        ASSERT_FALSE (tunings.empty()) << id;
        // Index 0 is skipped by the preset check below, so "12edo" only has to lead the list and
        // is never looked up with findTuningPreset.
        EXPECT_EQ (tunings.front().tuningName, "12edo") << id;

        for (size_t i = 1; i < tunings.size(); ++i)
            EXPECT_NE (findTuningPreset (tunings[i].tuningName), nullptr) << id << ": " << tunings[i].tuningName;
    }
}

TEST (TuningsPerHarmony, ListsAndTheWolfFlag)
{
    const auto b = getTuningsForHarmony ("pentatonic_1b");
    const auto c = getTuningsForHarmony ("pentatonic_1c");
    EXPECT_EQ (namesOf (b), juce::StringArray ({ "12edo", "5-EDO", "JI - (9/8)", "JI - (10/9)" }));
    EXPECT_EQ (namesOf (c), namesOf (b));
    ASSERT_EQ (b.size(), 4u);
    EXPECT_TRUE (b.back().mayContainWolfIntervals);

    int wolves = 0;
    // Counts flagged entries over every harmony, so a second flag anywhere in the table fails, not
    // only one in the lists checked above.
    for (const auto& [id, tunings] : harmonyTunings)
        for (const auto& t : tunings)
            wolves += t.mayContainWolfIntervals ? 1 : 0;
    EXPECT_EQ (wolves, 1);

    EXPECT_EQ (namesOf (getTuningsForHarmony ("heptatonic")),
               juce::StringArray ({ "12edo", "7-EDO", "Mavila", "JI - I IV V" }));
    EXPECT_EQ (namesOf (getTuningsForHarmony ("pentatonic_2b")),
               juce::StringArray ({ "12edo", "5-EDO", "Harmonic", "JI - (9/8)", "JI - (8/7)" }));
    EXPECT_EQ (namesOf (getTuningsForHarmony ("hexatonic_3")), juce::StringArray ({ "12edo", "7-EDO", "JI - (9/8)" }));
    EXPECT_EQ (namesOf (getTuningsForHarmony ("overtone_1")), juce::StringArray ({ "12edo", "Harmonic" }));

    // Mavila and the I-IV-V tuning belong to the heptatonic harmony alone.
    for (const auto& [id, tunings] : harmonyTunings)
        if (id != "heptatonic")
        {
            EXPECT_FALSE (namesOf (tunings).contains ("Mavila")) << id;
            EXPECT_FALSE (namesOf (tunings).contains ("JI - I IV V")) << id;
        }
}

TEST (TuningsPerHarmony, UnknownIdsGiveNothing)
{
    EXPECT_TRUE (getTuningsForHarmony ("custom_abc").empty());
    EXPECT_TRUE (getTuningsForHarmony ("").empty());
    // Lookup is case sensitive: "Heptatonic" differs from "heptatonic" and finds nothing.
    EXPECT_TRUE (getTuningsForHarmony ("Heptatonic").empty());
}
