/*
 * Exercises custom harmony preset files in harmonyPresetFolder. HarmonyPresetWriter saves them and
 * picks ids, while loadHarmonyPreset, findHarmonyPresetName, getCustomHarmonyChords and
 * getHarmonyPresetNames read them back. Most tests write files by hand with writeRaw and preset to
 * show what the reader accepts, trims or refuses whole. They also check that a failed load leaves
 * its output arguments untouched. The names found come from file names, not from the name element.
 */
#include "processor/HarmonyPresetLibrary.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
using Chords = std::vector<std::vector<int>>;

void writeRaw (const juce::String& fileName, const juce::String& text)
{
    // The folder is made first because a test may start with none, as the sorted-names test
    // asserts.
    ASSERT_TRUE (harmonyPresetFolder.createDirectory().wasOk());
    ASSERT_TRUE (harmonyPresetFolder.getChildFile (fileName).replaceWithText (text));
}

// root lets a test change the root element's name while keeping the version attribute and the rest
// of the layout.
juce::String preset (const juce::String& id, const juce::String& chords, const juce::String& root = "HarmonyPreset")
{
    return "<?xml version=\"1.0\"?><" + root + " version=\"1\"><id>" + id + "</id><name>x</name><chords>" + chords
           + "</chords></" + root + ">";
}
} // namespace

TEST (HarmonyPresets, SavedSlotsComeBackInTheSameSlots)
{
    // The empty third slot must survive the round trip as an empty chord, not be dropped.
    const Chords slots { { 0, 4, 7 }, { 2, 5, 9 }, {}, { 11 } };
    ASSERT_TRUE (HarmonyPresetWriter::save ("Round Trip", "custom_123", slots).wasOk());

    juce::String id;
    Chords chords;
    ASSERT_TRUE (loadHarmonyPreset ("Round Trip", id, chords));
    EXPECT_EQ (id, "custom_123");

    // The file holds the harmony in its own order (last slot first); the editor lays a loaded
    // harmony into its slots from the end.
    EXPECT_EQ (chords, (Chords { { 11 }, {}, { 2, 5, 9 }, { 0, 4, 7 } }));
    // Reversing the loaded list gives back the slots as saved.
    Chords reloadedSlots (chords.rbegin(), chords.rend());
    EXPECT_EQ (reloadedSlots, slots);

    const auto text = harmonyPresetFolder.getChildFile ("Round Trip.xml").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<HarmonyPreset version=\"1\">\r\n"));
    // index counts in file order, so index 0 holds the last slot, {11}, and index 3 holds the
    // first, {0, 4, 7}.
    EXPECT_TRUE (text.contains ("<chord index=\"0\">11</chord>"));
    EXPECT_TRUE (text.contains ("<chord index=\"3\">0,4,7</chord>"));
    EXPECT_TRUE (text.contains ("<name>Round Trip</name>"));

    EXPECT_EQ (findHarmonyPresetName ("custom_123"), "Round Trip");
    EXPECT_EQ (getCustomHarmonyChords ("custom_123"), chords);
}

TEST (HarmonyPresets, WriterRefusesWhatTheReaderWouldRefuse)
{
    // Notes must lie in 0..11, so 12 and -1 fail, and a name with ../ would leave the folder. None
    // of the three may leave a file behind, here or one level up.
    EXPECT_TRUE (HarmonyPresetWriter::save ("Bad", "custom_1", { { 0, 12 } }).failed());
    EXPECT_TRUE (HarmonyPresetWriter::save ("Bad", "custom_1", { { -1 } }).failed());
    EXPECT_TRUE (HarmonyPresetWriter::save ("../Bad", "custom_1", { { 0 } }).failed());
    EXPECT_FALSE (harmonyPresetFolder.getChildFile ("Bad.xml").exists());
    EXPECT_FALSE (harmonyPresetFolder.getParentDirectory().getChildFile ("Bad.xml").exists());
}

TEST (HarmonyPresets, ChoosingTheId)
{
    // The same old and new name keep the current id; a rename gets a fresh one.
    EXPECT_EQ (HarmonyPresetWriter::chooseId ("custom_5", "Blues", "Blues"), "custom_5");

    const auto fresh = HarmonyPresetWriter::chooseId ("custom_5", "Blues", "Other");
    EXPECT_TRUE (fresh.startsWith ("custom_"));
    EXPECT_TRUE (fresh.substring (7).containsOnly ("0123456789"));
    // The fresh id's digits are the current time in milliseconds, within five seconds.
    EXPECT_NEAR (fresh.substring (7).getLargeIntValue(), juce::Time::currentTimeMillis(), 5000);

    // Never an id that another preset already carries.
    ASSERT_TRUE (HarmonyPresetWriter::save ("Taken", fresh, { { 0 } }).wasOk());
    // Once fresh is on disk, even a call with no current id or name avoids it.
    EXPECT_NE (HarmonyPresetWriter::chooseId ({}, {}, "New"), fresh);
}

TEST (HarmonyPresets, NamesAreSortedIgnoringCase)
{
    EXPECT_TRUE (getHarmonyPresetNames().isEmpty()); // no folder yet

    for (auto name : { "gamma", "Alpha", "beta" })
        writeRaw (juce::String (name) + ".xml", preset ("custom_1", ""));
    // Neither the upper-case extension nor a directory named like a file is listed, and the order
    // ignores case: Alpha, beta, gamma.
    writeRaw ("capitals.XML", preset ("custom_1", ""));
    ASSERT_TRUE (harmonyPresetFolder.getChildFile ("folder.xml").createDirectory().wasOk());

    EXPECT_EQ (getHarmonyPresetNames(), juce::StringArray ({ "Alpha", "beta", "gamma" }));
}

TEST (HarmonyPresets, LenientChordTexts)
{
    // The spaced id is trimmed. In the chords, spaces are ignored, an empty field between commas
    // reads as 0, an empty chord stays empty and 5x reads as 5.
    writeRaw ("Loose.xml", preset (" custom_7 ", "<chord> 0 , 4 ,7 </chord><chord>1,,3</chord><chord></chord><chord>5x</chord>"));
    juce::String id;
    Chords chords;
    ASSERT_TRUE (loadHarmonyPreset ("Loose", id, chords));
    EXPECT_EQ (id, "custom_7");
    EXPECT_EQ (chords, (Chords { { 0, 4, 7 }, { 1, 0, 3 }, {}, { 5 } }));
}

TEST (HarmonyPresets, RootAndIdRules)
{
    // The root name matches ignoring case; another root, broken XML or a missing file is refused.
    writeRaw ("Lower.xml", preset ("custom_1", "<chord>2</chord>", "harmonypreset"));
    writeRaw ("Other.xml", preset ("custom_2", "<chord>2</chord>", "SomethingElse"));
    // With two ids only the first counts, as the name lookups at the end show.
    writeRaw ("TwoIds.xml", "<HarmonyPreset><id>custom_3</id><id>custom_4</id></HarmonyPreset>");
    writeRaw ("NoChords.xml", "<HarmonyPreset><id>custom_5</id></HarmonyPreset>");
    writeRaw ("NoId.xml", "<HarmonyPreset><chords><chord>1</chord></chords></HarmonyPreset>");
    writeRaw ("Broken.xml", "<HarmonyPreset><id>custom_6</id>");

    juce::String id = "before";
    Chords chords { { 9 } };
    EXPECT_TRUE (loadHarmonyPreset ("Lower", id, chords));
    EXPECT_EQ (id, "custom_1");

    id = "before";
    chords = { { 9 } };
    EXPECT_FALSE (loadHarmonyPreset ("Other", id, chords));
    EXPECT_FALSE (loadHarmonyPreset ("Broken", id, chords));
    EXPECT_FALSE (loadHarmonyPreset ("Missing", id, chords));
    EXPECT_EQ (id, "before");
    EXPECT_EQ (chords, (Chords { { 9 } }));

    EXPECT_TRUE (loadHarmonyPreset ("NoChords", id, chords));
    EXPECT_EQ (id, "custom_5");
    // A successful load replaces the chords, here with none, since the file has no chords element.
    EXPECT_TRUE (chords.empty());

    id = "kept";
    EXPECT_TRUE (loadHarmonyPreset ("NoId", id, chords));
    // Without an id element the load still succeeds, and id keeps its old value.
    EXPECT_EQ (id, "kept");

    EXPECT_EQ (findHarmonyPresetName ("custom_3"), "TwoIds");
    EXPECT_EQ (findHarmonyPresetName ("custom_4"), "");
    EXPECT_EQ (findHarmonyPresetName ("custom_2"), "");
    EXPECT_EQ (findHarmonyPresetName (""), "");
    EXPECT_TRUE (getCustomHarmonyChords ("custom_404").empty());
}

TEST (HarmonyPresets, OutOfRangeNotesRefuseTheWholeFile)
{
    // Each bad chord follows a good one, so one bad chord fails the whole file. The bad chords are
    // a note above 11, a negative note, thirteen entries, and a number too large for an integer.
    for (auto chordsText : { "<chord>0,12</chord>", "<chord>-1</chord>", "<chord>0,1,2,3,4,5,6,7,8,9,10,11,0</chord>",
                             "<chord>99999999999999999999</chord>" })
    {
        writeRaw ("Wild.xml", preset ("custom_9", juce::String ("<chord>0</chord>") + chordsText));
        juce::String id = "before";
        Chords chords { { 1 } };
        EXPECT_FALSE (loadHarmonyPreset ("Wild", id, chords)) << chordsText;
        EXPECT_EQ (id, "before");
        EXPECT_EQ (chords, (Chords { { 1 } }));
        EXPECT_TRUE (getCustomHarmonyChords ("custom_9").empty());
    }

    juce::String manyChords;
    // One chord more than maxHarmonyChords also refuses the file.
    for (int i = 0; i <= maxHarmonyChords; ++i)
        manyChords << "<chord>0</chord>";
    writeRaw ("Huge.xml", preset ("custom_10", manyChords));
    juce::String id;
    Chords chords;
    EXPECT_FALSE (loadHarmonyPreset ("Huge", id, chords));
}

TEST (HarmonyPresets, NamesCannotLeaveTheFolder)
{
    // A file outside the harmony folder that a crafted name would reach.
    ASSERT_TRUE (userPresetFolder.createDirectory().wasOk());
    ASSERT_TRUE (userPresetFolder.getChildFile ("Outside.xml").replaceWithText (preset ("custom_1", "<chord>1</chord>")));

    juce::String id;
    Chords chords;
    EXPECT_FALSE (loadHarmonyPreset ("../Outside", id, chords));
    // Both a relative escape and an absolute path are refused, though the file they reach is a
    // well-formed preset.
    EXPECT_FALSE (loadHarmonyPreset (userPresetFolder.getChildFile ("Outside").getFullPathName(), id, chords));
}
