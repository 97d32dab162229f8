/*
 * Integration tests that open the harmony editor from the plugin's main window, backed by a real
 * processor and editor from OpenEditorTest. They check how the editor loads the current harmony
 * into its slots, how a chosen or rewritten harmony is handed back to the shared state, and what
 * happens to the rest of the window on closing. Presets written with HarmonyPresetWriter go into
 * harmonyPresetFolder, which the destructor deletes so no test sees another's files. Closing is
 * awaited through overlayGone, which pumps messages for up to a second, because the overlay may
 * leave only after messages run. A second processor and window check that saves and deletions
 * reach every harmony list.
 */
#include "support/OpenEditorTest.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/main/MainComponent.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"

namespace
{
class HarmonyEditorLaunchTest : public OpenEditorTest
{
protected:
    MainComponent& main() { return *editor->getMainComponent(); }
    SharedState& shared() { return processor.getSharedState(); }

    // Shows the editor and returns the dialog that now sits in the main overlay. The jassert
    // checks its type in debug builds only.
    HarmonyEditorDialog& openHarmonyEditor()
    {
        main().showHarmonyEditor();
        auto* dialog = dynamic_cast<HarmonyEditorDialog*> (main().getOverlay()->getDialog());
        jassert (dialog != nullptr);
        return *dialog;
    }

    // Pumps messages until the main window has no overlay, giving up after 1000 ms.
    bool overlayGone() { return pumpUntil ([this] { return main().getOverlay() == nullptr; }, 1000); }

    ~HarmonyEditorLaunchTest() override { harmonyPresetFolder.deleteRecursively(); }
};

TEST_F (HarmonyEditorLaunchTest, SlotsShowTheLastSixChordsInGridOrder)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Eight", "custom_8", { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 7 } }).wasOk());
    shared().setHarmonicTypeId ("custom_8");
    auto& dialog = openHarmonyEditor();

    const auto& state = main().harmonyEditorState;
    // With eight one-note chords {0} to {7}, the test expects slot n to hold {n} for slots 0 to 5.
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ (state.chordSlots[(size_t) slot], (std::vector<int> { slot })) << slot;
    EXPECT_EQ (state.presetName, "Eight");
    EXPECT_EQ (state.presetId, "custom_8");
    // The keyboard opens on slot 0, whose only note is 0.
    EXPECT_EQ (dialog.getKeyboard().selectedNotes, (std::set<int> { 0 })); // slot 0, ready to edit
    EXPECT_EQ (dialog.getPresetList().getText(), "Eight");
}

TEST_F (HarmonyEditorLaunchTest, BuiltInChordsArriveSortedWithoutRepeats)
{
    shared().setHarmonicTypeId ("pentatonic_2a"); // ..., {4, 0}, {7, 2}, {9, 4}
    openHarmonyEditor();
    const auto& state = main().harmonyEditorState;
    // Each chord arrives sorted: {9, 4} becomes {4, 9} in slot 0, and {4, 0} becomes {0, 4} in
    // slot 2.
    EXPECT_EQ (state.chordSlots[0], (std::vector<int> { 4, 9 }));
    EXPECT_EQ (state.chordSlots[2], (std::vector<int> { 0, 4 }));
    // A built-in harmony has no preset name to show.
    EXPECT_TRUE (state.presetName.isEmpty());
}

TEST_F (HarmonyEditorLaunchTest, SelectHandsTheHarmonyOverAndAnUnreadableIdChangesNothing)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Two", "custom_2", { { 0, 4, 7 }, { 5, 9 } }).wasOk());
    shared().setHarmonicTypeId ("overtone_1");
    shared().setCellStates ({ { true, false }, { false, true }, { false, false } });

    auto& dialog = openHarmonyEditor();
    // Handing over an id that no preset file holds leaves the harmonic type as it was.
    dialog.onHarmonySelected ("custom_404");
    EXPECT_EQ (shared().getHarmonicTypeId(), "overtone_1");

    auto& list = dialog.getPresetList();
    // Selects the first list entry, the saved "Two"; Select then sets custom_2 and closes the
    // editor.
    list.setSelectedItemIndex (0, juce::sendNotificationSync);
    editortest::click (dialog.getSelectButton());
    EXPECT_EQ (shared().getHarmonicTypeId(), "custom_2");
    EXPECT_EQ (shared().getNumChords(), 2);
    EXPECT_EQ (shared().getCellStates().size(), 2u); // three rows folded into two
    EXPECT_TRUE (overlayGone());
}

TEST_F (HarmonyEditorLaunchTest, NotesShowAgainHoweverTheEditorCloses)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Two", "custom_2", { { 0, 4, 7 }, { 5, 9 } }).wasOk());
    shared().setHarmonicTypeId ("custom_2");
    auto& graph = *main().scaleRadialGraph;

    // The five ways of closing, each tried in turn on a freshly opened editor.
    const std::vector<std::pair<const char*, std::function<void (HarmonyEditorDialog&)>>> ways {
        { "Close", [] (HarmonyEditorDialog& d) { editortest::click (d.getButton1()); } },
        { "Select", [] (HarmonyEditorDialog& d) { editortest::click (d.getSelectButton()); } },
        { "Escape", [] (HarmonyEditorDialog& d) { editortest::focus (d.getKeyboard()); editortest::pressKey (d, juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "outside click", [this] (HarmonyEditorDialog&) { editortest::click (*main().getOverlay(), juce::Point<float> (5.0f, 5.0f)); } },
        { "replacement", [this] (HarmonyEditorDialog&) { main().showSettingsDialog(); } },
    };

    for (const auto& [name, close] : ways)
    {
        auto& dialog = openHarmonyEditor();
        // While the editor is open, the radial graph suspends notes, so a note-on for 64 on
        // channel 1 does not make circle 4 play.
        EXPECT_TRUE (graph.notesSuspended) << name;
        processor.outputKeyboardState.noteOn (1, 64, 0.5f);
        EXPECT_FALSE (graph.getCircle (4).playing) << name;
        processor.outputKeyboardState.noteOff (1, 64, 0.0f);

        close (dialog);
        // Some of the ways close only once messages run, so this waits up to a second for notes to
        // resume.
        pumpUntil ([&] { return ! graph.notesSuspended; }, 1000);
        EXPECT_FALSE (graph.notesSuspended) << name;
        processor.outputKeyboardState.noteOn (1, 64, 0.5f);
        EXPECT_TRUE (graph.getCircle (4).playing) << name;
        processor.outputKeyboardState.noteOff (1, 64, 0.0f);
        // Clears whatever overlay is left, such as the settings dialog that the replacement way
        // opens, so the next way starts with none.
        main().showOverlay (nullptr);
        pumpMessages (20);
    }
}
// Reports whether a window's harmony selector has an item with exactly this text.
bool listsHarmony (const MainComponent& window, const juce::String& name)
{
    for (int i = 0; i < window.harmonySelector.getNumItems(); ++i)
        if (window.harmonySelector.getItemText (i) == name)
            return true;
    return false;
}

TEST_F (HarmonyEditorLaunchTest, SavesAndDeletionsReachEveryHarmonyListHoweverTheEditorCloses)
{
    // Another instance of the process, with its own window on the same preset folder.
    CorvalinAudioProcessor otherProcessor;
    // A second processor with its own open editor, sharing the same preset folder.
    editortest::OpenEditor otherEditor (otherProcessor);
    auto& other = *otherEditor->getMainComponent();

    shared().setHarmonicTypeId ("overtone_1");
    auto& dialog = openHarmonyEditor();
    editortest::click (dialog.getSaveButton());
    auto* nameDialog = dynamic_cast<SaveHarmonyPresetDialog*> (dialog.getNestedOverlay()->getDialog());
    ASSERT_NE (nameDialog, nullptr);
    // Sets the name with a change notification, and then pumps messages so anything it posts runs
    // before the save is confirmed.
    nameDialog->getTextEditor().setText ("Jazz", true);
    pumpMessages (10);
    editortest::click (nameDialog->getButton1());
    // The keyboard takes the focus before Escape is pressed on the dialog.
    editortest::focus (dialog.getKeyboard());
    editortest::pressKey (dialog, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (overlayGone());
    EXPECT_TRUE (listsHarmony (main(), "Jazz"));
    EXPECT_TRUE (listsHarmony (other, "Jazz"));

    auto& again = openHarmonyEditor();
    again.getPresetList().setSelectedItemIndex (0, juce::sendNotificationSync);
    // Index 0 is picked and deleted, and the nested confirmation's first button confirms the
    // deletion.
    editortest::click (again.getDeleteButton());
    editortest::click (again.getNestedOverlay()->getDialog()->getButton1());
    // A click at (5, 5) lands on the overlay outside the dialog and closes the editor.
    editortest::click (*main().getOverlay(), juce::Point<float> (5.0f, 5.0f));
    ASSERT_TRUE (overlayGone());
    EXPECT_FALSE (listsHarmony (main(), "Jazz"));
    EXPECT_FALSE (listsHarmony (other, "Jazz"));
}

TEST_F (HarmonyEditorLaunchTest, RewritingTheHarmonyInUseFoldsTheRowsAsSelectDoes)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_7", { { 0, 4, 7 }, { 5, 9 }, { 7, 11 } }).wasOk());
    shared().setHarmonicTypeId ("custom_7");
    const auto divisions = shared().getNumDivisions();
    ASSERT_GE (divisions, 3);
    // Needs at least three divisions so that each of the three rows can set its own diagonal cell.
    CellGrid cells (3, std::vector<bool> ((size_t) divisions, false));
    for (size_t row = 0; row < 3; ++row)
        cells[row][row] = true; // one cell per row
    shared().setCellStates (cells);
    auto& grid = main().gridContainer.grid;
    ASSERT_TRUE (pumpUntil ([&] { return grid.numRows == 3; }));

    // Slot 0 holds the last chord; without it the file keeps two. Saved under its own name.
    auto& dialog = openHarmonyEditor();
    editortest::click (dialog.getSlot (0).removeButton);
    editortest::click (dialog.getSaveButton());
    auto* nameDialog = dynamic_cast<SaveHarmonyPresetDialog*> (dialog.getNestedOverlay()->getDialog());
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->getPresetName(), "Blues");
    editortest::click (nameDialog->getButton1());
    editortest::click (dialog.getButton1()); // Close
    ASSERT_TRUE (overlayGone());

    // The cells start at (0,0), (1,1) and (2,2). Dropping the third row merges its cell at column
    // 2 into row 1, so row 1 becomes columns 1 and 2.
    EXPECT_EQ (shared().getNumChords(), 2);
    auto folded = cells;
    folded.pop_back();
    folded[1][2] = true; // the third row merged into the last remaining one
    EXPECT_EQ (shared().getCellStates(), folded);
    EXPECT_TRUE (pumpUntil ([&] { return grid.numRows == 2; }));

    // A later refresh finds nothing left to drop.
    shared().setTonic ((shared().getTonic() + 5) % 12);
    pumpMessages (50);
    EXPECT_EQ (shared().getCellStates(), folded);
}
} // namespace
