// The main window driven as a user drives it: real clicks on the selectors and on the rows of
// their lists, on the sync toggle, on the preset buttons and the dialogs they open, and on a
// colour swatch of the open settings menu.
#include "LiveWindowTest.h"
#include "gui/framework/ColourSchemeSelector.h"
#include "gui/main/ColourSchemePopupMenuItem.h"
#include "gui/main/MessageDialog.h"
#include "gui/main/SavePresetDialog.h"
#include "music/Identifiers.h"
#include "processor/PresetStorage.h"

namespace
{
// Does `write` once, in the message turn between a pick and the box's report of it to its
// handler: the box's selected-id value reports its change before the box does. That is where
// the engine's updater may store the host tempo, or the processor a tonic from MIDI.
class WriteBeforeTheBoxReports : private juce::Value::Listener
{
public:
    WriteBeforeTheBoxReports (juce::ComboBox& box, std::function<void()> writeToDo)
        : selectedId (box.getSelectedIdAsValue()), write (std::move (writeToDo))
    {
        selectedId.addListener (this);
    }

    ~WriteBeforeTheBoxReports() override { selectedId.removeListener (this); }

    bool wrote = false;

private:
    void valueChanged (juce::Value&) override
    {
        if (! wrote)
        {
            wrote = true;
            write();
        }
    }

    juce::Value selectedId;
    std::function<void()> write;
};

class MainWindowInput : public LiveWindowTest
{
protected:
    MainWindowInput() { removeUserPresets(); }
    ~MainWindowInput() override { removeUserPresets(); }

    static void removeUserPresets()
    {
        for (const auto& name : getUserPresetNames())
            deleteUserPreset (name);
    }

    static bool isTicked (juce::Component& row)
    {
        return row.getAccessibilityHandler()->getCurrentState().isChecked();
    }

    // Opens the list with one click on the box and chooses the row with one click; fails unless
    // the box then shows the choice.
    bool pickFromList (juce::ComboBox& box, const juce::String& text, int occurrence = 0)
    {
        if (! pickFromMenu (box, text, occurrence))
            return false;
        if (pumpUntil ([&] { return box.getText() == text; }, answerTimeout))
            return true;
        ADD_FAILURE() << "the list closed on \"" << text << "\" but the box shows \"" << box.getText() << "\"";
        return false;
    }

    juce::String shownPreset() { return main().presetSelector.comboBox.getText(); }

    void editACell()
    {
        auto cells = shared().getCellStates();
        ASSERT_FALSE (cells.empty());
        ASSERT_FALSE (cells[0].empty());
        cells[0][0] = ! cells[0][0];
        shared().setCellStates (cells);
    }
};

TEST_F (MainWindowInput, SwitchingSyncOnResetsThePlaybackRate)
{
    auto& m = main();
    shared().setDawSync (false);
    shared().setTempoMultiplier ("3/4");
    ASSERT_FALSE (m.tempoMultiplierSelector.isEnabled());

    click (m.dawSyncButton);
    // The refresh's posted selector change runs too; a loaded machine may take a while.
    pumpUntil ([&] { return m.tempoMultiplierSelector.getText() == "1"
                                        && m.tempoMultiplierSelector.isEnabled(); });
    EXPECT_TRUE (shared().getDawSync());
    EXPECT_EQ (shared().getTempoMultiplier(), "1");
    EXPECT_EQ (m.tempoMultiplierSelector.getText(), "1");
    EXPECT_TRUE (m.tempoMultiplierSelector.isEnabled());

    // A rate chosen from the list while synced; switching sync off leaves it alone.
    ASSERT_TRUE (pickFromList (m.tempoMultiplierSelector, "3/4"));
    EXPECT_EQ (shared().getTempoMultiplier(), "3/4");

    click (m.dawSyncButton);
    pumpUntil ([&] { return ! m.tempoMultiplierSelector.isEnabled(); });
    pumpMessages (30);
    EXPECT_FALSE (shared().getDawSync());
    EXPECT_EQ (shared().getTempoMultiplier(), "3/4");

    click (m.dawSyncButton);
    pumpUntil ([&] { return m.tempoMultiplierSelector.isEnabled()
                                        && m.tempoMultiplierSelector.getText() == "1"; });
    EXPECT_TRUE (shared().getDawSync());
    EXPECT_EQ (shared().getTempoMultiplier(), "1");
}

TEST_F (MainWindowInput, ChoicesFromTheListsReachTheState)
{
    auto& m = main();
    ASSERT_EQ (shared().getHarmonicTypeId(), "overtone_1");

    ASSERT_TRUE (pickFromList (m.harmonySelector, "HEPTATONIC"));
    EXPECT_EQ (shared().getHarmonicTypeId(), "heptatonic");
    EXPECT_EQ (m.harmonySelector.getText(), "HEPTATONIC");

    ASSERT_TRUE (pickFromList (*m.swingSelector, "2:1:2"));
    EXPECT_EQ (shared().getSwing(), "212");
    EXPECT_EQ (shared().getLastUsedSwing (true), "212");

    // The keyboard works the open list too: a step down and Return.
    const auto tonic = shared().getTonic();
    ASSERT_NE (openMenuAt (m.tonicSelector, m.tonicSelector.getText()), nullptr);
    EXPECT_TRUE (key (juce::KeyPress::downKey)) << "the list took no Down";
    EXPECT_TRUE (key (juce::KeyPress::returnKey)) << "the list took no Return";
    ASSERT_TRUE (pumpUntil ([&] { return shared().getTonic() != tonic; }));
    EXPECT_EQ (shared().getTonic(), (tonic + 1) % 12);
}

TEST_F (MainWindowInput, SaveButtonWritesTheTypedNameAndAsksBeforeOverwriting)
{
    auto& m = main();
    shared().setDawSync (false); // under host sync the window stores the host's tempo as "bpm"
    const auto firstBpm = shared().getBpm();

    // A new name, typed over the proposal.
    click (m.savePresetButton);
    auto* save = waitForDialog<SavePresetDialog>();
    ASSERT_NE (save, nullptr);
    click (save->getNameEditor());
    editortest::pressKey (m, juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
    editortest::typeText (m, "Late Night");
    ASSERT_TRUE (pumpUntil ([&] { return save->getButton1().isEnabled(); }));
    click (save->getButton1());
    ASSERT_TRUE (waitUntilNoDialog());

    juce::File file;
    ASSERT_TRUE (getUserPresetFile ("Late Night", file).wasOk());
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (shared().getPreset(), "Late Night");
    EXPECT_FALSE (shared().isDirty());
    EXPECT_EQ (shownPreset(), "Late Night");
    EXPECT_TRUE (m.deletePresetButton.isEnabled());

    // The same name again, after an edit: "Cancel" keeps the mark, "Save" writes and clears it.
    for (const bool confirm : { false, true })
    {
        SCOPED_TRACE (confirm ? "Save" : "Cancel");
        shared().setBpm (confirm ? 131 : 127);
        editACell();
        EXPECT_EQ (shownPreset(), "Late Night *");

        click (m.savePresetButton);
        save = waitForDialog<SavePresetDialog>();
        ASSERT_NE (save, nullptr);
        EXPECT_EQ (save->getNameEditor().getText(), "Late Night");
        click (save->getButton1());

        auto* question = waitForDialog<MessageDialog>();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getMessageLabel().getText(), "Overwrite preset Late Night?");
        EXPECT_TRUE (shared().isDirty());
        click (confirm ? question->getButton1() : question->getButton2());
        ASSERT_TRUE (waitUntilNoDialog());

        EXPECT_EQ (shared().isDirty(), ! confirm);
        EXPECT_EQ (shownPreset(), confirm ? "Late Night" : "Late Night *");
        const auto stored = juce::ValueTree::fromXml (file.loadFileAsString());
        EXPECT_EQ ((int) stored.getChildWithName (IDs::SharedState).getProperty (IDs::bpm), confirm ? 131 : firstBpm);
    }
}

TEST_F (MainWindowInput, DeleteButtonRemovesTheShownPresetAfterConfirmation)
{
    auto& m = main();
    for (const auto* name : { "First", "Second" })
        ASSERT_TRUE (saveUserPreset (name, processor.createPresetState()).wasOk());
    shared().setPreset ("Second");
    shared().setDirty (false);
    editACell(); // shown with the mark: the stored name still names the file
    ASSERT_EQ (shownPreset(), "Second *");
    ASSERT_TRUE (m.deletePresetButton.isEnabled());
    const auto cells = shared().getCellStates();

    // Cancel first: nothing goes.
    click (m.deletePresetButton);
    auto* question = waitForDialog<MessageDialog>();
    ASSERT_NE (question, nullptr);
    click (question->getButton2());
    ASSERT_TRUE (waitUntilNoDialog());
    EXPECT_EQ (getUserPresetNames().size(), 2);

    click (m.deletePresetButton);
    question = waitForDialog<MessageDialog>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getMessageLabel().getText(), "Delete Second?");
    click (question->getButton1());
    ASSERT_TRUE (waitUntilNoDialog());

    EXPECT_EQ (getUserPresetNames(), juce::StringArray ("First"));
    EXPECT_EQ (shared().getPreset(), "");
    EXPECT_EQ (shownPreset(), "");
    EXPECT_EQ (shared().getCellStates(), cells);
    EXPECT_FALSE (m.deletePresetButton.isEnabled());
}

TEST_F (MainWindowInput, APickSurvivesAStateWriteThatComesBeforeTheBoxReportsIt)
{
    auto& m = main();
    auto& presets = m.presetSelector.comboBox;

    struct Case
    {
        const char* what;
        juce::ComboBox& box;
        const char* row;
        std::function<void()> setUp;
        std::function<void()> check;
    };

    const Case cases[] {
        { "tonic", m.tonicSelector, "D", [&] { shared().setTonic (0); },
          [&] { EXPECT_EQ (shared().getTonic(), 2); } },
        { "harmony", m.harmonySelector, "HEPTATONIC", [] {},
          [&] { EXPECT_EQ (shared().getHarmonicTypeId(), "heptatonic"); } },
        { "length", m.divisionsSelector, "16", [] {},
          [&] { EXPECT_EQ (shared().getDivisions(), "16"); } },
        // Modified: the pick must not turn into a reload of the shown preset.
        { "preset", presets, "Heptatonic",
          [&]
          {
              presets.setSelectedId (2, juce::sendNotificationSync); // "Hexatonic 1"
              editACell();
              ASSERT_EQ (shownPreset(), "Hexatonic 1 *");
          },
          [&]
          {
              EXPECT_EQ (shared().getPreset(), "Heptatonic");
              EXPECT_EQ (shared().getHarmonicTypeId(), "heptatonic");
              EXPECT_FALSE (shared().isDirty());
              EXPECT_EQ (shownPreset(), "Heptatonic");
          } },
    };

    double hostTempo = 100.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::PopupMenu::dismissAllActiveMenus(); // a length change may open the clave list
        c.setUp();
        pumpMessages (30); // the set-up's own reports are out of the way

        WriteBeforeTheBoxReports hostTempoArrives (c.box, [&]
        {
            shared().state.setProperty (IDs::dawBpm, hostTempo += 1.0, nullptr);
        });
        ASSERT_TRUE (pickFromList (c.box, c.row));
        pumpMessages (30);

        EXPECT_TRUE (hostTempoArrives.wrote);
        EXPECT_EQ (c.box.getText(), juce::String (c.row));
        c.check();
    }
}

TEST_F (MainWindowInput, AUserPresetNamedLikeAFactoryPresetKeepsItsOwnEntry)
{
    auto& m = main();
    auto& box = m.presetSelector.comboBox;
    const juce::String name ("Hexatonic 1");

    ASSERT_TRUE (pickFromList (box, name));
    const auto factoryCells = shared().getCellStates();
    EXPECT_FALSE (m.deletePresetButton.isEnabled());

    // Modified and saved under the proposed name, the factory preset's own.
    editACell();
    const auto userCells = shared().getCellStates();
    click (m.savePresetButton);
    auto* save = waitForDialog<SavePresetDialog>();
    ASSERT_NE (save, nullptr);
    EXPECT_EQ (save->getNameEditor().getText(), name);
    click (save->getButton1());
    ASSERT_TRUE (waitUntilNoDialog());
    ASSERT_EQ (getUserPresetNames(), juce::StringArray (name));
    EXPECT_EQ (shownPreset(), name);
    EXPECT_TRUE (m.deletePresetButton.isEnabled());

    // The list ticks the entry that is loaded; the factory namesake is a choice of its own.
    auto* userRow = openMenuAt (box, name, 1);
    ASSERT_NE (userRow, nullptr);
    auto* factoryRow = findMenuRow (name, 0);
    ASSERT_NE (factoryRow, nullptr);
    EXPECT_FALSE (isTicked (*factoryRow));
    EXPECT_TRUE (isTicked (*userRow));
    ASSERT_TRUE (chooseRow (*factoryRow));
    pumpUntil ([&] { return shared().getCellStates() == factoryCells; });
    EXPECT_EQ (shared().getCellStates(), factoryCells);
    EXPECT_EQ (shownPreset(), name);
    EXPECT_FALSE (m.deletePresetButton.isEnabled());

    ASSERT_TRUE (pickFromList (box, name, 1));
    EXPECT_EQ (shared().getCellStates(), userCells);
    EXPECT_TRUE (m.deletePresetButton.isEnabled());

    // The arrows step from the user's entry: back to the last factory preset, and forward again.
    click (m.presetSelector.previousButton);
    EXPECT_EQ (shared().getPreset(), getFactoryPresetNames()[8]);
    click (m.presetSelector.nextButton);
    EXPECT_EQ (shared().getPreset(), name);
    EXPECT_EQ (shared().getCellStates(), userCells);

    // Modified, the user's entry is still the one deleted.
    editACell();
    ASSERT_EQ (shownPreset(), name + " *");
    ASSERT_TRUE (m.deletePresetButton.isEnabled());
    click (m.deletePresetButton);
    auto* question = waitForDialog<MessageDialog>();
    ASSERT_NE (question, nullptr);
    click (question->getButton1());
    ASSERT_TRUE (waitUntilNoDialog());
    EXPECT_TRUE (getUserPresetNames().isEmpty());
    EXPECT_FALSE (m.deletePresetButton.isEnabled());
}

TEST_F (MainWindowInput, ColourSwatchInTheOpenSettingsMenuRebuildsTheWindow)
{
    auto* before = &main();
    click (before->settingsButton);

    ColourSchemePopupMenuItem* row = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        if (auto* theme = findMenuRow ("Colour Theme"))
            for (auto* child : theme->getChildren())
                if ((row = dynamic_cast<ColourSchemePopupMenuItem*> (child)) != nullptr)
                    return true;
        return false;
    }));
    ASSERT_TRUE (before->isParentOf (row));

    const auto& swatches = row->getSelector().getButtons();
    auto swatch = std::find_if (swatches.begin(), swatches.end(), [] (auto& b) { return b->schemeName == "SlateBlue"; });
    ASSERT_NE (swatch, swatches.end());
    ASSERT_NE (processor.parameterState.getColourScheme(), "SlateBlue");
    click (**swatch);

    EXPECT_EQ (processor.parameterState.getColourScheme(), "SlateBlue");
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMainComponent() != before; }));
    // The old picture fades out over the new window before it takes clicks.
    ASSERT_TRUE (pumpUntil ([&] { return ! editor->isTransitionActive(); }));

    auto& rebuilt = main();
    EXPECT_EQ (rebuilt.lastColourScheme, "SlateBlue");
    EXPECT_EQ (rebuilt.getOverlay(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // The new window works: its settings button opens a fresh menu.
    click (rebuilt.settingsButton);
    EXPECT_TRUE (pumpUntil ([] { return findMenuRow ("Colour Theme") != nullptr; }));
}
} // namespace
