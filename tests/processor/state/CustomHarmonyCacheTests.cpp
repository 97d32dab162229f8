#include "processor/HarmonyPresetLibrary.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"

#include <gtest/gtest.h>

namespace
{
// Rewrites a preset file behind the writer's back, as another program would.
void overwriteBehindTheBack (const juce::String& name, const juce::String& id, const juce::String& chord)
{
    ASSERT_TRUE (harmonyPresetFolder.getChildFile (name + ".xml")
                     .replaceWithText ("<HarmonyPreset version=\"1\"><id>" + id + "</id><chords><chord>" + chord
                                       + "</chord></chords></HarmonyPreset>"));
}
} // namespace

TEST (CustomHarmonyCache, ReadsTheDiskOncePerIdAndAgainAfterSaveOrDelete)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Cached A", "custom_701", { { 0, 4, 7 } }).wasOk());
    ASSERT_TRUE (HarmonyPresetWriter::save ("Cached B", "custom_702", { { 2 }, { 5, 9 } }).wasOk());

    SharedState shared;
    shared.setDivisions ("4");
    shared.setCellStates ({ { true, true, true, true } });
    shared.setHarmonicTypeId ("custom_701");

    const auto readsBefore = shared.getNumCustomHarmonyDiskReads();
    EXPECT_EQ (shared.getChords(), (ChordList { { 0, 4, 7 } }));
    EXPECT_EQ (shared.findCustomHarmonyName ("custom_701"), "Cached A");

    // What a refresh and the editor's timer call, many times over: no further reads.
    for (int i = 0; i < 50; ++i)
    {
        shared.getNumChords();
        shared.getChordSequence();
        shared.findCustomHarmonyName ("custom_701");
    }
    EXPECT_EQ (shared.getNumCustomHarmonyDiskReads(), readsBefore + 1);

    // A change made behind the writer's back is not seen: proof that nothing is read again.
    overwriteBehindTheBack ("Cached A", "custom_701", "11");
    EXPECT_EQ (shared.getChords(), (ChordList { { 0, 4, 7 } }));

    // Another id is read once.
    shared.setHarmonicTypeId ("custom_702");
    EXPECT_EQ (shared.getChords(), (ChordList { { 5, 9 }, { 2 } }));
    EXPECT_EQ (shared.findCustomHarmonyName ("custom_702"), "Cached B");
    EXPECT_EQ (shared.getNumCustomHarmonyDiskReads(), readsBefore + 2);

    // Saving any preset makes the cache look again.
    ASSERT_TRUE (HarmonyPresetWriter::save ("Cached B", "custom_702", { { 1 } }).wasOk());
    EXPECT_EQ (shared.getChords(), (ChordList { { 1 } }));
    EXPECT_EQ (shared.getNumCustomHarmonyDiskReads(), readsBefore + 3);

    // Deleting it leaves the id without chords or name, and that answer is cached as well.
    ASSERT_TRUE (HarmonyPresetWriter::remove ("Cached B").wasOk());
    EXPECT_FALSE (harmonyPresetFolder.getChildFile ("Cached B.xml").exists());
    EXPECT_TRUE (shared.getChords().empty());
    EXPECT_EQ (shared.findCustomHarmonyName ("custom_702"), "");
    shared.getChordSequence();
    EXPECT_EQ (shared.getNumCustomHarmonyDiskReads(), readsBefore + 4);

    // Built-in harmonies never touch the cache.
    shared.setHarmonicTypeId ("heptatonic");
    EXPECT_EQ (shared.getNumChords(), 6);
    EXPECT_EQ (shared.findCustomHarmonyName ("heptatonic"), "");
    EXPECT_EQ (shared.getNumCustomHarmonyDiskReads(), readsBefore + 4);
}

TEST (CustomHarmonyCache, RemoveRefusesOutsideNamesAndToleratesMissingFiles)
{
    EXPECT_TRUE (HarmonyPresetWriter::remove ("Never Saved").wasOk());
    EXPECT_TRUE (HarmonyPresetWriter::remove ("../escape").failed());

    // A folder named like a preset file is not a preset: left alone, and no cache is disturbed.
    ASSERT_TRUE (harmonyPresetFolder.getChildFile ("Folder.xml").createDirectory().wasOk());
    const auto generation = getHarmonyPresetGeneration();
    EXPECT_TRUE (HarmonyPresetWriter::remove ("Folder").wasOk());
    EXPECT_TRUE (harmonyPresetFolder.getChildFile ("Folder.xml").isDirectory());
    EXPECT_EQ (getHarmonyPresetGeneration(), generation);
}
