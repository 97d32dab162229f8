// What a musician reaches in the main window and no other test drives: a beat size of the same
// length picked from the length list, a tuning picked from its menu, and the notices of a
// preset that could not be saved or deleted, all by real clicks and keys on the live window.
// Also the shaker toggle, which no click can reach: its wiring to the stored setting.
#include "LiveWindowTest.h"
#include "gui/main/ClaveAndSwingItems.h"
#include "gui/main/MessageDialog.h"
#include "gui/main/SavePresetDialog.h"
#include "gui/main/TuningPopupMenuItem.h"
#include "music/SwingPatterns.h"
#include "music/TuningPresets.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

namespace
{
class MainWindowReach : public LiveWindowTest
{
protected:
    MainWindowReach()
    {
        removeUserPresets();
        shared().setDawSync (false); // under host sync the window stores the host's tempo
    }

    ~MainWindowReach() override
    {
        putPresetFolderBack();
        removeUserPresets();
    }

    static void removeUserPresets()
    {
        for (const auto& name : getUserPresetNames())
            deleteUserPreset (name);
    }

    // Something other than a preset folder in its place; put back by the destructor.
    void blockPresetFolderWithAFile()
    {
        ASSERT_TRUE (! userPresetFolder.exists() || userPresetFolder.deleteRecursively());
        ASSERT_TRUE (userPresetFolder.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (userPresetFolder.replaceWithText ("in the way"));
    }

    static void putPresetFolderBack()
    {
        if (userPresetFolder.existsAsFile())
            userPresetFolder.deleteFile();
        if (userPresetFolder.isDirectory())
            for (const auto& child : userPresetFolder.findChildFiles (juce::File::findDirectories, false))
                child.deleteRecursively();
    }

    static TuningPopupMenuItem* tuningItemOf (juce::Component& row)
    {
        for (auto* child : row.getChildren())
            if (auto* item = dynamic_cast<TuningPopupMenuItem*> (child))
                return item;
        return nullptr;
    }

    // Files a write leaves behind when it stops half-way.
    static juce::Array<juce::File> leftovers()
    {
        const auto folder = userPresetFolder.isDirectory() ? userPresetFolder : userPresetFolder.getParentDirectory();
        return folder.findChildFiles (juce::File::findFiles, false, "*.tmp");
    }
};

TEST_F (MainWindowReach, TheUnplacedShakerToggleMirrorsAndWritesTheStoredSetting)
{
    auto& m = main();
    // No part of the window shows it: a preset, a project or a synced instance sets "shaker".
    EXPECT_EQ (m.shakerButton.getParentComponent(), nullptr);

    for (const bool on : { true, false, true })
    {
        shared().setShaker (on);
        EXPECT_EQ (m.shakerButton.getToggleState(), on);
    }

    shared().setDirty (false);
    for (const bool expected : { false, true })
    {
        m.shakerButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return shared().getShaker() == expected; })) << expected;
        EXPECT_EQ (m.shakerButton.getToggleState(), expected);
    }
    EXPECT_TRUE (pumpUntil ([&] { return shared().isDirty(); })) << "the setting belongs to the preset";
}

TEST_F (MainWindowReach, ABeatSizeOfTheSameLengthBringsItsSwingAndKeepsTheClave)
{
    auto& m = main();
    auto& grid = m.gridContainer.grid;

    struct Case
    {
        const char* from;
        const char* fromSwing;
        const char* to;
        const char* clave;
        const char* remembered; // the last swing picked for the new beat size
        const char* swing;      // stored afterwards
        int perBeat;
    };

    const Case cases[] {
        { "12 (4x3)", "212", "12 (3x4)", "32 322", "3232", "3232", 4 },
        { "12 (3x4)", "4343", "12 (4x3)", "33 222", "", "111", 3 },   // nothing remembered: straight
        { "24 (8x3)", "111", "24 (6x4)", "(32 322)x2", "5454", "5454", 4 },
        { "36 (9x4)", "1111", "36 (12x3)", "(33 222)x3", "323", "323", 3 },
        { "48 (12x4)", "3232", "48 (16x3)", "(3)x16", "bogus", "111", 3 }, // a swing that is no item: straight
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + c.to);
        juce::PopupMenu::dismissAllActiveMenus();
        const auto threePulse = c.perBeat == 3;
        const auto count = juce::String (c.to).getIntValue();

        shared().setDivisions (c.from);
        shared().setSwing (c.fromSwing);
        shared().setClave (c.clave);
        shared().setLastUsedSwing (threePulse, c.remembered);
        shared().setLastUsedSwing (! threePulse, c.fromSwing);
        shared().setRhythmicDisplacement (3);
        pumpMessages (30);
        ASSERT_EQ (m.divisionsSelector.getText(), c.from);
        ASSERT_EQ (grid.divisionsPerBeat, 7 - c.perBeat); // the other beat size, 3 or 4

        ASSERT_TRUE (pickFromMenu (m.divisionsSelector, c.to));
        ASSERT_TRUE (pumpUntil ([&] { return shared().getDivisions() == c.to; }));
        // The clave's item is chosen again on a later turn.
        EXPECT_TRUE (pumpUntil ([&] { return shared().getClave() == c.clave && m.claveSelector->getText() == c.clave; }))
            << shared().getClave();

        EXPECT_EQ (shared().getSwing(), c.swing);
        EXPECT_EQ (shared().getLastUsedSwing (! threePulse), c.fromSwing) << "the other beat size's memory stays";
        EXPECT_EQ (shared().getRhythmicDisplacement(), 0);

        // The swing list offers the new beat size's patterns and shows what is stored.
        auto& swing = *m.swingSelector;
        EXPECT_EQ (swing.getNumItems(), (threePulse ? swingPatterns3 : swingPatterns4).size());
        for (int i = 0; i < swing.getNumItems(); ++i)
            EXPECT_EQ (swing.getItemText (i).removeCharacters (":").length(), c.perBeat) << swing.getItemText (i);
        EXPECT_EQ (swing.getText(), makeSwingLabel (c.swing));

        // The grid draws the new beats over the same columns and the clave's groups.
        EXPECT_EQ (grid.divisionsPerBeat, c.perBeat);
        EXPECT_EQ (grid.numColumns, count);
        int groups = 0;
        for (const auto g : grid.claveGroups)
            groups += g;
        EXPECT_EQ (groups, count);
        for (const auto& row : shared().getCellStates())
            EXPECT_EQ ((int) row.size(), count);
    }
}

TEST_F (MainWindowReach, ATuningFromItsMenuIsStoredAndTunesTheInstance)
{
    auto& m = main();
    std::array<double, 12> equal {};
    for (size_t k = 0; k < equal.size(); ++k)
        equal[k] = 100.0 * (double) k;

    struct Case
    {
        const char* harmony;
        const char* row;
        bool byKeys;
        bool enabled;
        const char* preset;
    };

    const Case cases[] {
        { "overtone_1", "Harmonic", false, true, "Harmonic" },
        { "overtone_1", "Default", false, false, "" },
        // A row may warn of wolf intervals; what is stored is the tuning's own name.
        { "pentatonic_1b", "JI - (10/9) (possible wolf)", true, true, "JI - (10/9)" },
        { "pentatonic_1b", "5-EDO", false, true, "5-EDO" },
        { "pentatonic_1b", "Default", true, false, "" },
    };

    for (const auto& c : cases)
    {
        shared().setHarmonicTypeId (c.harmony);
        SCOPED_TRACE (juce::String (c.row) + (c.byKeys ? " by keys" : " by mouse"));
        const auto wasEnabled = shared().getTuningEnabled();
        processor.tuning.resetPending = false;

        if (c.byKeys)
        {
            // Down once per row from the top, each lighting the next, then Return on the row.
            auto* row = openMenuAt (m.tuningButton, c.row);
            ASSERT_NE (row, nullptr);
            const auto rows = menuRows();
            for (int step = 0; step <= rows.indexOf (row); ++step)
            {
                SCOPED_TRACE ("Down " + juce::String (step + 1));
                ASSERT_TRUE (key (juce::KeyPress::downKey));
                auto* lit = tuningItemOf (*rows[step]);
                ASSERT_NE (lit, nullptr);
                ASSERT_TRUE (lit->isItemHighlighted()) << titleOfRow (*rows[step]);
            }
            juce::Component::SafePointer<juce::Component> menu (row->getParentComponent());
            ASSERT_TRUE (key (juce::KeyPress::returnKey));
            ASSERT_TRUE (pumpUntil ([&] { return menu == nullptr; }));
        }
        else
        {
            ASSERT_TRUE (pickFromMenu (m.tuningButton, c.row));
        }

        ASSERT_TRUE (pumpUntil ([&] { return shared().getTuningEnabled() == c.enabled && shared().getTuningPreset() == c.preset; }))
            << (int) shared().getTuningEnabled() << " " << shared().getTuningPreset();
        EXPECT_EQ (m.tuningButton.getButtonText(), c.enabled ? c.preset : "Default");

        // The instance sounds in it at once: the tuning stage has the preset's cents.
        EXPECT_EQ (processor.tuning.enabled.load(), c.enabled);
        EXPECT_EQ (processor.tuning.getPresetName(), c.preset);
        const auto* chosen = findTuningPreset (c.preset);
        ASSERT_EQ (chosen != nullptr, c.enabled);
        EXPECT_EQ (processor.tuning.getCents(), c.enabled ? chosen->cents : equal);
        EXPECT_EQ (processor.tuning.resetPending.load(), wasEnabled && ! c.enabled) << "switching off silences retuned notes";

        // Opened again, the menu ticks the choice.
        auto* row = openMenuAt (m.tuningButton, c.row);
        ASSERT_NE (row, nullptr);
        ASSERT_NE (tuningItemOf (*row), nullptr);
        EXPECT_TRUE (tuningItemOf (*row)->isTicked());
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    }
}

TEST_F (MainWindowReach, AFailedSaveSaysWhyByKeyboardAndLeavesNothingBehind)
{
    auto& m = main();
    const juce::String name ("Night Drive");

    struct Case
    {
        const char* what;
        std::function<void()> block;
        juce::String message;
    };

    const Case cases[] {
        { "a file where the preset folder goes", [this] { blockPresetFolderWithAFile(); },
          "Could not create the preset folder " + userPresetFolder.getFullPathName() + "." },
        { "a folder where the preset file goes",
          [&] { ASSERT_TRUE (userPresetFolder.getChildFile (name + ".xml").createDirectory().wasOk()); },
          "A folder named " + name + ".xml is in the way." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        putPresetFolderBack();
        c.block();
        shared().setPreset ("Hexatonic 1");
        shared().setDirty (true);
        const auto cells = shared().getCellStates();

        // Typed and confirmed from the keyboard.
        click (m.savePresetButton);
        auto* save = waitForDialog<SavePresetDialog>();
        ASSERT_NE (save, nullptr);
        click (save->getNameEditor());
        key ('a', juce::ModifierKeys::commandModifier);
        editortest::typeText (m, name);
        ASSERT_TRUE (pumpUntil ([&] { return save->getButton1().isEnabled(); }));
        key (juce::KeyPress::returnKey);

        auto* failure = waitForDialog<MessageDialog>();
        ASSERT_NE (failure, nullptr);
        EXPECT_EQ (titleOf (*failure), "Preset Not Saved");
        EXPECT_EQ (failure->getMessageLabel().getText(), c.message);
        EXPECT_EQ (shared().getPreset(), "Hexatonic 1");
        EXPECT_TRUE (shared().isDirty());
        EXPECT_EQ (m.presetSelector.comboBox.getText(), "Hexatonic 1 *");

        // Return goes back to the name as typed; Escape there gives up.
        key (juce::KeyPress::returnKey);
        save = waitForDialog<SavePresetDialog>();
        ASSERT_NE (save, nullptr);
        EXPECT_EQ (save->getNameEditor().getText(), name);
        key (juce::KeyPress::escapeKey);
        ASSERT_TRUE (waitUntilNoDialog());

        // Escape on the notice gives up at once.
        click (m.savePresetButton);
        save = waitForDialog<SavePresetDialog>();
        ASSERT_NE (save, nullptr);
        click (save->getNameEditor());
        key ('a', juce::ModifierKeys::commandModifier);
        editortest::typeText (m, name);
        key (juce::KeyPress::returnKey);
        ASSERT_NE (waitForDialog<MessageDialog>(), nullptr);
        key (juce::KeyPress::escapeKey);
        ASSERT_TRUE (waitUntilNoDialog());

        EXPECT_EQ (shared().getPreset(), "Hexatonic 1");
        EXPECT_TRUE (shared().isDirty());
        EXPECT_EQ (shared().getCellStates(), cells);
        EXPECT_TRUE (getUserPresetNames().isEmpty());
        EXPECT_TRUE (leftovers().isEmpty()) << leftovers()[0].getFullPathName();
    }
    EXPECT_EQ (userPresetFolder.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.tmp").size(), 0);
}

TEST_F (MainWindowReach, AFailedDeleteSaysWhyAndKeepsThePresetName)
{
    auto& m = main();
    ASSERT_TRUE (saveUserPreset ("Mine", processor.createPresetState()).wasOk());
    shared().setPreset ("Mine", true);
    shared().setDirty (false);
    ASSERT_TRUE (m.deletePresetButton.isEnabled());

    // Something else has taken the preset file's place since it was loaded.
    juce::File file;
    ASSERT_TRUE (getUserPresetFile ("Mine", file).wasOk());
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("kept.txt").create().wasOk());

    for (const int closeKey : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (closeKey);
        click (m.deletePresetButton);
        auto* question = waitForDialog<MessageDialog>();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getMessageLabel().getText(), "Delete Mine?");
        click (question->getButton1());

        MessageDialog* failure = nullptr;
        ASSERT_TRUE (pumpUntil ([&]
        {
            failure = dynamic_cast<MessageDialog*> (shownDialog());
            return failure != nullptr && titleOf (*failure) == "Preset Not Deleted";
        }));
        EXPECT_EQ (failure->getMessageLabel().getText(), "Could not delete " + file.getFullPathName() + ".");
        key (closeKey);
        ASSERT_TRUE (waitUntilNoDialog());

        EXPECT_EQ (shared().getPreset(), "Mine");
        EXPECT_TRUE (m.deletePresetButton.isEnabled());
        EXPECT_TRUE (file.getChildFile ("kept.txt").existsAsFile());
    }

    // Once the way is clear there is nothing left to delete: the name no longer names a preset.
    ASSERT_TRUE (file.deleteRecursively());
    click (m.deletePresetButton);
    auto* question = waitForDialog<MessageDialog>();
    ASSERT_NE (question, nullptr);
    key (juce::KeyPress::returnKey);
    ASSERT_TRUE (waitUntilNoDialog());
    EXPECT_EQ (shared().getPreset(), "");
    EXPECT_FALSE (m.deletePresetButton.isEnabled());
}
} // namespace
