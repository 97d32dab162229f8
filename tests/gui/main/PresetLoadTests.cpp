/*
 * Checks presetload::loadPreset and presetload::isUserPresetLoaded on a live processor. The first
 * test runs a table of cases. Before each load the shared state is set to a dirty "Before" preset
 * with tonic 1. After the load the test checks the preset name, the divisions, the tonic and
 * whether the loaded preset counts as a user file, and that the processor is not suspended and the
 * dirty-suppression counter is back at zero. The second test writes broken and foreign XML files
 * into the user folder and expects each failed load to report an error and leave the state tree
 * unchanged. A guard object deletes every user preset when each test ends.
 */
#include "gui/main/PresetLoad.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
using presetload::Source;

// A user preset holding the factory preset's document with another tonic, so a test can tell
// which of the two was loaded.
void saveUserCopy (const juce::String& name, const juce::String& factoryName, int tonic)
{
    // Starting from the factory document keeps the copy's divisions equal to the factory preset's,
    // so only the tonic tells the two apart.
    auto document = loadFactoryPreset (factoryName);
    ASSERT_TRUE (document.isValid());
    document.getChildWithName ("SharedState").setProperty ("tonic", tonic, nullptr);
    ASSERT_TRUE (saveUserPreset (name, document).wasOk());
}

// Removes the user presets when a test ends, so later tests of the process start without them.
struct UserPresetsRemovedAfterwards
{
    ~UserPresetsRemovedAfterwards()
    {
        // Deletes every listed user preset, including any that existed before the test ran.
        for (const auto& name : getUserPresetNames())
            deleteUserPreset (name);
    }
};
} // namespace

TEST (PresetLoad, LoadsByItemOrNameAndEndsClean)
{
    const UserPresetsRemovedAfterwards cleanUp;
    // The user file shares its name with a factory preset, so only the Source decides which one is
    // loaded; tonic 9 shows which it was.
    saveUserCopy ("Hexatonic 1", "Hexatonic 1", 9); // named like a factory preset
    saveUserCopy ("My Groove", "Pentatonic 1c", 4);

    struct Case
    {
        // Text as the selector shows it. Cases with the byName source may carry " *" and trailing
        // spaces: "My Groove *  " still loads "My Groove".
        const char* shown;
        Source source;
        const char* preset;
        const char* divisions;
        // -1 means the loaded tonic is only checked to differ from the 1 set before the load.
        int tonic;
        bool userPreset; // the loaded preset counts as the user's file (deletable)
    };

    const Case cases[] {
        { "Heptatonic", Source::factory, "Heptatonic", "48 (16x3)", -1, false },
        { "Overtone Series 1 *", Source::byName, "Overtone Series 1", "12 (4x3)", -1, false },
        { "My Groove", Source::user, "My Groove", "16", 4, true },
        { "My Groove *  ", Source::byName, "My Groove", "16", 4, true },
        { "Hexatonic 1", Source::user, "Hexatonic 1", "36 (12x3)", 9, true },     // the user's file, not the factory preset
        { "Hexatonic 1", Source::factory, "Hexatonic 1", "36 (12x3)", -1, false },
        { "Hexatonic 1", Source::byName, "Hexatonic 1", "36 (12x3)", -1, false }, // a typed name: the factory preset
    };

    CorvalinAudioProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        auto& shared = processor.getSharedState();
        // Reset before every load so that each check afterwards proves the load itself changed the
        // preset, the tonic and the dirty flag.
        shared.setTonic (1);
        shared.setPreset ("Before");
        shared.setDirty (true);

        ASSERT_TRUE (presetload::loadPreset (processor, c.shown, c.source).wasOk());

        EXPECT_EQ (shared.getPreset(), c.preset);
        EXPECT_FALSE (shared.isDirty());
        EXPECT_EQ (shared.getDivisions(), c.divisions);
        if (c.tonic >= 0)
            EXPECT_EQ (shared.getTonic(), c.tonic);
        else
            EXPECT_NE (shared.getTonic(), 1);
        EXPECT_EQ (presetload::isUserPresetLoaded (shared), c.userPreset);
        EXPECT_FALSE (processor.isSuspended());
        // A load must leave the suppression counter balanced, or later edits would not mark the
        // state dirty.
        EXPECT_EQ (shared.dirtySuppressionCount.load(), 0);
    }
}

TEST (PresetLoad, AnUnreadablePresetChangesNothingAndSaysSo)
{
    const UserPresetsRemovedAfterwards cleanUp;
    // The files are written directly rather than through saveUserPreset, so the folder must exist
    // first.
    ASSERT_TRUE (userPresetFolder.createDirectory().wasOk());
    // Truncated XML that cannot be parsed.
    ASSERT_TRUE (userPresetFolder.getChildFile ("Broken.xml").replaceWithText ("<GlobalState><SharedState"));
    // Well-formed XML whose root is not a preset document.
    ASSERT_TRUE (userPresetFolder.getChildFile ("Alien.xml").replaceWithText ("<Other/>"));

    CorvalinAudioProcessor processor;
    auto& shared = processor.getSharedState();
    shared.setPreset ("Hexatonic 2");
    shared.setDirty (true);
    shared.setTonic (7);
    // A deep copy, so the comparison below is against a snapshot rather than the live tree.
    const auto before = shared.state.createCopy();

    // The remaining cases are a missing file from each source, a name holding a path step, and a
    // name made only of the edited marker.
    for (const auto& [shown, source] : { std::pair { "Broken", Source::user }, { "Alien", Source::byName },
                                         { "Missing", Source::user }, { "Missing", Source::factory },
                                         { "../Escape", Source::byName }, { " *", Source::byName } })
    {
        SCOPED_TRACE (shown);
        const auto result = presetload::loadPreset (processor, shown, source);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        EXPECT_TRUE (shared.state.isEquivalentTo (before));
        EXPECT_FALSE (processor.isSuspended());
    }
}
