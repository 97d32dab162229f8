/*
 * Drives HarmonyEditorDialog through HarmonyEditorFixture. In these tests open() shows an editor
 * (optionally under a tonic), play() and pick() enter chords and choose presets, and state holds
 * the slots, the selected slot and the preset. The checks cover which buttons are enabled, loading
 * presets into six slots, removing slots, and graph colours. They also cover MIDI input and the
 * processor's open and input flags, failed loads, Clear, and the Return key. Most of the tests
 * concern the Unsaved Chords question, which stands between any way of closing or picking and the
 * loss of chords not yet saved.
 */
#include "HarmonyEditorFixture.h"

namespace
{
using HarmonyEditorDialogTest = HarmonyEditorFixture;
using Chords = std::vector<std::vector<int>>;

// Notes held by one slot of the editor.
std::vector<int> slotNotes (HarmonyEditorDialog& editor, int slot) { return editor.getSlot (slot).notes; }

TEST_F (HarmonyEditorDialogTest, ButtonsFollowTheSlotCount)
{
    auto& editor = open();
    // With no chord entered, Clear has nothing to clear.
    EXPECT_FALSE (editor.getClearButton().isEnabled());

    // One chord enables Clear, but Save and Select stay off until a second chord is in, as seen
    // below. Delete stays off here, and after a preset is picked it is on.
    play (editor, { 0, 4, 7 });
    EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 0, 4, 7 }));
    EXPECT_TRUE (editor.getClearButton().isEnabled());
    EXPECT_FALSE (editor.getSaveButton().isEnabled());
    EXPECT_FALSE (editor.getSelectButton().isEnabled());
    EXPECT_FALSE (editor.getDeleteButton().isEnabled());

    // Only the first empty slot after the filled ones can be picked.
    editortest::click (editor.getSlot (2));
    EXPECT_EQ (state.selectedSlot, 0);
    editortest::click (editor.getSlot (1));
    EXPECT_EQ (state.selectedSlot, 1);
    // Choosing the empty slot 1 leaves nothing selected on the keyboard.
    EXPECT_TRUE (editor.getKeyboard().selectedNotes.empty());

    play (editor, { 5 });
    EXPECT_TRUE (editor.getSaveButton().isEnabled());
    EXPECT_TRUE (editor.getSelectButton().isEnabled());
}

TEST_F (HarmonyEditorDialogTest, LoadingPresetsFillsSlotsFromTheLastChord)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Eight", "custom_8", { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 7 } }).wasOk());
    ASSERT_TRUE (HarmonyPresetWriter::save ("Three", "custom_3", { { 0, 4 }, { 2, 7 }, { 9 } }).wasOk());
    auto& editor = open();
    // Items are listed in name order, and their ids start at 1, so the second item has id 2.
    EXPECT_EQ (editor.getPresetList().getItemText (0), "Eight");
    EXPECT_EQ (editor.getPresetList().getItemId (1), 2);

    // Written from eight slots, read back into six: the first two chords of the file drop out.
    pick (editor, "Eight");
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ (slotNotes (editor, slot), (std::vector<int> { slot })) << slot;
    EXPECT_EQ (state.selectedSlot, 5);
    EXPECT_EQ (editor.getKeyboard().selectedNotes, (std::set<int> { 5 }));
    EXPECT_EQ (state.presetId, "custom_8");

    // Three chords fill slots 0 to 2, and the selection moves on to the empty slot 3 with an empty
    // keyboard.
    pick (editor, "Three");
    EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 0, 4 }));
    EXPECT_EQ (slotNotes (editor, 2), (std::vector<int> { 9 }));
    EXPECT_TRUE (slotNotes (editor, 3).empty());
    EXPECT_EQ (state.selectedSlot, 3);
    EXPECT_TRUE (editor.getKeyboard().selectedNotes.empty());
    EXPECT_TRUE (editor.getDeleteButton().isEnabled());
}

TEST_F (HarmonyEditorDialogTest, RemovingASlotShiftsTheOthersDown)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Five", "custom_5", { { 0 }, { 1 }, { 2 }, { 3 }, { 4 } }).wasOk());
    auto& editor = open();
    pick (editor, "Five");
    // Slot 3 is selected while it holds {3}.
    editortest::click (editor.getSlot (3));

    auto& remove = editor.getSlot (1).removeButton;
    editortest::click (remove);

    // Removing slot 1 moves each later chord down by one. The selection stays at slot 3, which now
    // holds {4}, and the now empty slot 4 hides its remove button.
    EXPECT_EQ (slotNotes (editor, 1), (std::vector<int> { 2 }));
    EXPECT_EQ (slotNotes (editor, 3), (std::vector<int> { 4 }));
    EXPECT_TRUE (slotNotes (editor, 4).empty());
    EXPECT_EQ (state.selectedSlot, 3);
    EXPECT_EQ (editor.getKeyboard().selectedNotes, (std::set<int> { 4 }));
    EXPECT_FALSE (editor.getSlot (4).removeButton.isVisible());
}

TEST_F (HarmonyEditorDialogTest, GraphAndSlotColoursFollowTheSelectedSlot)
{
    auto& editor = open();
    // Slot 0 gets {0} and slot 1 gets {0, 4, 7}; the graph then shows slot 1 in the second row
    // colour.
    editortest::click (editor.getSlot (0));
    play (editor, { 0 });
    editortest::click (editor.getSlot (1));
    play (editor, { 0, 4, 7 });

    const auto second = loadedStyle.gridColours->getColour (1, IDs::bright);
    for (const auto i : { 0, 4, 7 })
        EXPECT_EQ (editor.getGraph().getCircle (i).colour, second) << i;

    // A click on circle 4 takes E out again.
    editor.getGraph().onPitchClassClicked (4);
    EXPECT_EQ (slotNotes (editor, 1), (std::vector<int> { 0, 7 }));

    // Slot 2 is empty, so no circle keeps a row colour.
    editortest::click (editor.getSlot (2));
    for (const auto i : { 0, 4, 7 })
        EXPECT_EQ (editor.getGraph().getCircle (i).colour, juce::Colour (HarmonyRadialGraph::plainCircleColour)) << i;
}

TEST_F (HarmonyEditorDialogTest, MidiInputAddsTheKeyOfThePlayedNoteUnderAnyTonic)
{
    // Played notes are stored as keys above the tonic D. 62 is key 0, 66 is key 4 ((66 − 2) mod
    // 12), and 50 is key 0 again.
    auto& editor = open (2); // D
    editortest::click (editor.getMidiInputToggle());
    ASSERT_TRUE (processor.harmonyEditorMidiInput.load());

    processor.inputKeyboardState.noteOn (1, 62, 0.8f); // D: key 0
    processor.inputKeyboardState.noteOn (1, 66, 0.8f); // F#: key 4
    processor.inputKeyboardState.noteOn (1, 50, 0.8f); // D again: stays selected
    // The note-off leaves F# selected. D is still held through 62 and 50, so circle 0 keeps
    // playing.
    processor.inputKeyboardState.noteOff (1, 66, 0.0f);
    EXPECT_EQ (editor.getKeyboard().selectedNotes, (std::set<int> { 0, 4 }));
    EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 0, 4 }));
    EXPECT_TRUE (editor.getGraph().getCircle (0).playing);

    // Closing with the input on turns the processor's flag off; the next editor starts off.
    editortest::click (editor.getButton1());
    ASSERT_NE (editor.getNestedOverlay(), nullptr); // the chord is unsaved: let it go
    editortest::click (editor.getNestedOverlay()->getDialog()->getButton1());
    ASSERT_TRUE (editorClosed());
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (processor.harmonyEditorMidiInput.load());
    EXPECT_FALSE (processor.harmonyEditorOpen.load());
    // The selected notes stay in state, so the next editor opens with them.
    EXPECT_EQ (state.selectedNotes, (std::set<int> { 0, 4 }));

    auto& reopened = open (2);
    EXPECT_FALSE (reopened.getMidiInputToggle().getToggleState());
    EXPECT_EQ (reopened.getKeyboard().selectedNotes, (std::set<int> { 0, 4 }));
}

TEST_F (HarmonyEditorDialogTest, AReplacedEditorLeavesTheFlagsOfItsSuccessor)
{
    // Two editors share one state. Only the destruction of the last one clears the processor's
    // flags, however the flags were set.
    auto first = std::make_unique<HarmonyEditorDialog> (state, processor);
    auto second = std::make_unique<HarmonyEditorDialog> (state, processor);
    second->getMidiInputToggle().setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (processor.harmonyEditorMidiInput.load());

    first.reset();
    EXPECT_TRUE (processor.harmonyEditorOpen.load());
    EXPECT_TRUE (processor.harmonyEditorMidiInput.load());

    second.reset();
    EXPECT_FALSE (processor.harmonyEditorOpen.load());
    EXPECT_FALSE (processor.harmonyEditorMidiInput.load());
}

TEST_F (HarmonyEditorDialogTest, AFailedLoadKeepsListAndSlotsTogether)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Good", "custom_1", { { 0 }, { 7 } }).wasOk());
    // A second preset file that the loader rejects.
    ASSERT_TRUE (harmonyPresetFolder.getChildFile ("Broken.xml").replaceWithText ("<HarmonyPreset><chords><chord>0,99</chord></chords>"));
    auto& editor = open();
    pick (editor, "Good");

    pick (editor, "Broken");
    // The failed pick leaves the list and the state on Good. An OK message in a nested dialog
    // reports the failure.
    EXPECT_EQ (editor.getPresetList().getText(), "Good");
    EXPECT_EQ (state.presetName, "Good");
    EXPECT_EQ (slotNotes (editor, 1), (std::vector<int> { 7 }));
    ASSERT_NE (editor.getNestedOverlay(), nullptr);
    EXPECT_EQ (editor.getNestedOverlay()->getDialog()->getButton1().getButtonText(), "OK");
}

TEST_F (HarmonyEditorDialogTest, ClearEmptiesEverything)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Good", "custom_1", { { 0 }, { 7 } }).wasOk());
    auto& editor = open();
    pick (editor, "Good");
    // Clear leaves zero slots, no preset name, no list item selected (id 0), and the keyboard on
    // slot 0.
    editortest::click (editor.getClearButton());
    EXPECT_EQ (state.getSlotCount(), 0);
    EXPECT_TRUE (state.presetName.isEmpty());
    EXPECT_EQ (editor.getPresetList().getSelectedId(), 0);
    EXPECT_EQ (editor.getKeyboard().selectedSlot, 0);
}
TEST_F (HarmonyEditorDialogTest, ReturnAfterClickingASlotOrItsCrossPressesCloseAndRemovesNoChord)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Three", "custom_3", { { 0 }, { 4 }, { 7 } }).wasOk());
    auto& editor = open();
    pick (editor, "Three"); // slots 0, 4, 7
    editortest::click (editor.getSlot (3));
    play (editor, { 9 }); // a fourth chord, not saved

    // Presses Return, waits for the nested question and answers Keep Editing. It returns false
    // when no question appeared or when it did not go away.
    const auto returnAsksAboutTheUnsavedChord = [&]
    {
        editortest::pressKey (editor, juce::KeyPress (juce::KeyPress::returnKey));
        auto* nested = editor.getNestedOverlay();
        const auto asked = pumpUntil ([&] { return (nested = editor.getNestedOverlay()) != nullptr && nested->isVisible(); });
        if (asked)
            editortest::click (nested->getDialog()->getButton2()); // Keep Editing
        return asked && pumpUntil ([&] { return editor.getNestedOverlay() == nullptr; });
    };

    // Return after a click on a slot is Close, which asks about the unsaved chord.
    editortest::click (editor.getSlot (1));
    EXPECT_TRUE (returnAsksAboutTheUnsavedChord());
    EXPECT_EQ (state.getSlotCount(), 4);
    EXPECT_EQ (state.selectedSlot, 1);

    // The cross removes its chord; Return afterwards must not remove the one that moved up.
    editortest::click (editor.getSlot (0).removeButton);
    EXPECT_TRUE (returnAsksAboutTheUnsavedChord());
    EXPECT_EQ (state.getSlotCount(), 3);
    EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 4 }));
    EXPECT_EQ (slotNotes (editor, 1), (std::vector<int> { 7 }));
    // The editor's overlay is still there, so Keep Editing kept the editor open.
    EXPECT_NE (overlay.get(), nullptr);
}

TEST_F (HarmonyEditorDialogTest, UnsavedChordsGoOnlyWhenTheUserDiscardsThem)
{
    using Way = std::function<void (HarmonyEditorDialog&)>;
    // Each way of closing must ask first when chords are unsaved.
    const std::vector<std::pair<const char*, Way>> ways {
        { "Close", [] (HarmonyEditorDialog& e) { editortest::click (e.getButton1()); } },
        { "Escape", [] (HarmonyEditorDialog& e) { editortest::focus (e.getKeyboard()); editortest::pressKey (e, juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "outside click", [this] (HarmonyEditorDialog&) { editortest::click (*overlay.get(), juce::Point<float> (5.0f, 5.0f)); } },
        // An overlay holding the focus maps Escape to the dialog's second button.
        { "Escape at the overlay", [this] (HarmonyEditorDialog&)
          {
              overlay->setWantsKeyboardFocus (true);
              editortest::focus (*overlay.get());
              editortest::pressKey (*overlay.get(), juce::KeyPress (juce::KeyPress::escapeKey));
          } },
    };

    for (const auto& [name, closeBy] : ways)
    {
        // Each way starts from an empty state with one unsaved chord.
        state.clear();
        auto& editor = open();
        play (editor, { 0, 4, 7 });
        const auto closesBefore = closes;

        // Asked, and "Keep Editing" (Escape) keeps everything.
        closeBy (editor);
        pumpMessages (30);
        ASSERT_NE (editor.getNestedOverlay(), nullptr) << name;
        EXPECT_EQ (titleOf (*editor.getNestedOverlay()->getDialog()), "Unsaved Chords") << name;
        EXPECT_NE (overlay.get(), nullptr) << name;
        // Escape reaching the editor from the keyboard under the question answers it.
        editortest::focus (editor.getKeyboard());
        editortest::pressKey (editor, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (pumpUntil ([&] { return editor.getNestedOverlay() == nullptr; }, 500)) << name;
        EXPECT_NE (overlay.get(), nullptr) << name;
        EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 0, 4, 7 })) << name;

        // Asked again, and "Discard" closes.
        closeBy (editor);
        pumpMessages (30);
        ASSERT_NE (editor.getNestedOverlay(), nullptr) << name;
        // Button1 of the question discards the chords, and the editor closes once.
        editortest::click (editor.getNestedOverlay()->getDialog()->getButton1());
        EXPECT_TRUE (editorClosed()) << name;
        EXPECT_EQ (closes, closesBefore + 1) << name;
    }

    // Nothing unsaved: a loaded preset closes at once.
    ASSERT_TRUE (HarmonyPresetWriter::save ("Good", "custom_1", { { 0 }, { 7 } }).wasOk());
    // A freshly loaded preset counts as saved, so Escape closes without asking.
    state.clear();
    auto& editor = open();
    pick (editor, "Good");
    editortest::focus (editor.getKeyboard());
    editortest::pressKey (editor, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (editorClosed());
}
TEST_F (HarmonyEditorDialogTest, PickingAnotherPresetOverUnsavedChordsAsksFirst)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Good", "custom_1", { { 0 }, { 7 } }).wasOk());
    state.clear();
    auto& editor = open();
    play (editor, { 0, 4, 7 });

    // "Keep Editing": the slots and the list stay as they were.
    pick (editor, "Good");
    pumpMessages (30);
    ASSERT_NE (editor.getNestedOverlay(), nullptr);
    EXPECT_EQ (titleOf (*editor.getNestedOverlay()->getDialog()), "Unsaved Chords");
    EXPECT_EQ (editor.getPresetList().getText(), "");
    editortest::click (editor.getNestedOverlay()->getDialog()->getButton2());
    EXPECT_TRUE (pumpUntil ([&] { return editor.getNestedOverlay() == nullptr; }, 500));
    EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 0, 4, 7 }));
    EXPECT_EQ (editor.getPresetList().getText(), "");

    // "Discard": the picked preset fills the slots and is named in the list.
    pick (editor, "Good");
    pumpMessages (30);
    ASSERT_NE (editor.getNestedOverlay(), nullptr);
    // Discard here loads the picked preset into the slots and keeps the editor open.
    editortest::click (editor.getNestedOverlay()->getDialog()->getButton1());
    pumpMessages (30);
    EXPECT_FALSE (editorClosed());
    EXPECT_EQ (editor.getPresetList().getText(), "Good");
    EXPECT_EQ (slotNotes (editor, 0), (std::vector<int> { 0 }));
    EXPECT_EQ (slotNotes (editor, 1), (std::vector<int> { 7 }));
}
} // namespace
