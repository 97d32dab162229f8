/*
 * Tests the preset files the harmony editor writes and reads, on HarmonyEditorFixture; the
 * unqualified helpers used here, such as open, play, pick, state, overlay, handedOver, presetFile
 * and idOf, come from that fixture or the headers it includes. A save starts with a click on Save
 * or Select, which shows a name dialog nested in the editor, and OK confirms the name. An
 * overwrite or chords-lost question then comes up as a modal AlertWindow and is answered by button
 * text. Each test reads the files back and checks the editor's state, the ids that Select handed
 * over, and whether the editor closed.
 */
#include "HarmonyEditorFixture.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "processor/HarmonyPresetLibrary.h"

namespace
{
class HarmonyPresetFilesTest : public HarmonyEditorFixture
{
protected:
    // The name dialog shown over the editor, or null.
    static SaveHarmonyPresetDialog* shownNameDialog (HarmonyEditorDialog& editor)
    {
        // Null unless the editor's overlay exists, is visible and holds a name dialog, so a
        // message or a question nested in its place also gives null.
        auto* nested = editor.getNestedOverlay();
        return nested != nullptr && nested->isVisible() ? dynamic_cast<SaveHarmonyPresetDialog*> (nested->getDialog()) : nullptr;
    }

    // Opens the name dialog with a click on Save; fails the test when it does not come up.
    SaveHarmonyPresetDialog* openNameDialog (HarmonyEditorDialog& editor)
    {
        editortest::click (editor.getSaveButton());
        auto* dialog = shownNameDialog (editor);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function;
        // callers assert on the null result.
        EXPECT_NE (dialog, nullptr) << "Save opened no name dialog";
        return dialog;
    }

    static void typeName (SaveHarmonyPresetDialog& dialog, const juce::String& name)
    {
        // Sets the text with a change notification, as typing would.
        dialog.getTextEditor().setText (name, true);
        pumpMessages (10); // the editor reports a change on the next message-loop turn
    }

    // Types the name into the name dialog shown and confirms it with OK, which closes it.
    void nameAndConfirm (HarmonyEditorDialog& editor, const juce::String& name)
    {
        auto* dialog = shownNameDialog (editor);
        ASSERT_NE (dialog, nullptr) << "no name dialog is shown for " << name;
        typeName (*dialog, name);
        // The safe pointer turns null if OK deletes the dialog, so the wait never reads a freed
        // dialog.
        juce::Component::SafePointer<SaveHarmonyPresetDialog> shown (dialog);
        editortest::click (dialog->getButton1());
        EXPECT_TRUE (pumpUntil ([&] { return shown == nullptr || ! shown->isShowing(); }, 500)) << "OK left the name dialog open";
        // The result is not checked, because after a failed write a Could Not Save message stays
        // nested in the editor.
        pumpUntil ([&] { return editor.getNestedOverlay() == nullptr; }, 500);
    }

    void saveAs (HarmonyEditorDialog& editor, const juce::String& name)
    {
        ASSERT_NE (openNameDialog (editor), nullptr);
        nameAndConfirm (editor, name);
    }

    static juce::AlertWindow* question()
    {
        // Overwrite and chords-lost questions come up as a modal AlertWindow, not in the editor's
        // overlay; the result is null when no such window is modal.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static void answer (const juce::String& buttonText)
    {
        auto* alert = question();
        ASSERT_NE (alert, nullptr);
        // Clicks the first text button whose text matches, then waits for the window to go; if no
        // button matches, the test fails.
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
            {
                editortest::click (*button);
                ASSERT_TRUE (pumpUntil ([] { return question() == nullptr; })) << "the question stayed open after " << buttonText;
                pumpMessages (20); // the answer arrives on a later turn
                return;
            }
        FAIL() << "no button " << buttonText;
    }

    void twoChords (HarmonyEditorDialog& editor)
    {
        // Plays 0, 4, 7 into the slot selected at the time, then 5, 9 into slot 1; saved files
        // list the slots last first, so these read back as {5, 9}, {0, 4, 7}.
        play (editor, { 0, 4, 7 });
        editortest::click (editor.getSlot (1));
        play (editor, { 5, 9 });
    }
};

TEST_F (HarmonyPresetFilesTest, SavingAgainKeepsTheIdAndANewNameMakesANewOne)
{
    auto& editor = open();
    twoChords (editor);

    // Leading and trailing spaces are trimmed, so the preset is stored as Jazz, and a new name
    // gets a custom_ id.
    saveAs (editor, "  Jazz ");
    const auto jazzId = idOf ("Jazz");
    EXPECT_TRUE (jazzId.startsWith ("custom_"));
    EXPECT_EQ (state.presetName, "Jazz");
    EXPECT_EQ (editor.getPresetList().getText(), "Jazz");
    EXPECT_TRUE (editor.getDeleteButton().isEnabled());

    // Saving again under the preset's own name keeps its id.
    saveAs (editor, "Jazz");
    EXPECT_EQ (idOf ("Jazz"), jazzId);

    const auto before = presetFile ("Jazz").loadFileAsString();
    saveAs (editor, "Jazz 2");
    EXPECT_NE (idOf ("Jazz 2"), jazzId);
    // The new name leaves the first file exactly as it was, byte for byte.
    EXPECT_EQ (presetFile ("Jazz").loadFileAsString(), before);
    EXPECT_EQ (getHarmonyPresetNames(), juce::StringArray ({ "Jazz", "Jazz 2" }));
}

TEST_F (HarmonyPresetFilesTest, OverwritingAnotherPresetAsksAndKeepsItsId)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_9", { { 0 }, { 5 } }).wasOk());
    const auto blues = presetFile ("Blues").loadFileAsString();
    auto& editor = open();
    twoChords (editor);

    // Blues already exists with another id, so saving over it asks first; the save dialog has
    // already closed by then.
    saveAs (editor, "Blues");
    EXPECT_NE (question(), nullptr);
    EXPECT_EQ (editor.getNestedOverlay(), nullptr); // the save dialog closed before the answer
    // No keeps the file and leaves the editor naming no preset.
    answer ("No");
    EXPECT_EQ (presetFile ("Blues").loadFileAsString(), blues);
    EXPECT_TRUE (state.presetName.isEmpty());

    saveAs (editor, "Blues");
    answer ("Yes");
    // Yes overwrites the file but keeps the old id, and the chords read back last slot first.
    EXPECT_EQ (idOf ("Blues"), "custom_9");
    juce::String id;
    std::vector<std::vector<int>> chords;
    ASSERT_TRUE (loadHarmonyPreset ("Blues", id, chords));
    EXPECT_EQ (chords, (std::vector<std::vector<int>> { { 5, 9 }, { 0, 4, 7 } }));
    EXPECT_EQ (state.presetId, "custom_9");
}

TEST_F (HarmonyPresetFilesTest, FileListsTheSlotsLastFirstWithoutGaps)
{
    auto& editor = open();
    for (int slot = 0; slot < 4; ++slot)
    {
        editortest::click (editor.getSlot (slot));
        // Slot n gets the single note n + 1, so slots 0 to 3 hold 1, 2, 3 and 4.
        play (editor, { slot + 1 });
    }
    editortest::click (editor.getSlot (2));
    play (editor, { 3 }); // slot 2 empty again

    // Slots 3, 1 and 0 remain, so the file holds three chords indexed 0, 1 and 2 with notes 4, 2
    // and 1: last slot first, and the empty slot skipped rather than kept as a gap.
    saveAs (editor, "Gaps");
    const auto xml = readPreset ("Gaps");
    ASSERT_NE (xml, nullptr);
    // Checks the layout: a version attribute of 1, id as the first child, and the name as the
    // second child's text.
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "id");
    EXPECT_EQ (xml->getChildElement (1)->getAllSubText(), "Gaps");
    const auto* chords = xml->getChildByName ("chords");
    // ASSERT, so the loop below never reaches past the chord elements.
    ASSERT_EQ (chords->getNumChildElements(), 3);
    const juce::StringArray expected { "4", "2", "1" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (chords->getChildElement (i)->getIntAttribute ("index"), i);
        EXPECT_EQ (chords->getChildElement (i)->getAllSubText(), expected[i]);
    }
}

TEST_F (HarmonyPresetFilesTest, RefusedNamesCannotBeSaved)
{
    auto& editor = open();
    twoChords (editor);

    auto* opened = openNameDialog (editor);
    ASSERT_NE (opened, nullptr);
    auto& dialog = *opened;
    // Path-like names, a leading tilde and a blank name must all leave OK disabled.
    for (const auto* name : { "../x", "/tmp/x", "~x", "   " })
    {
        typeName (dialog, name);
        EXPECT_FALSE (dialog.getButton1().isEnabled()) << name;
        // Focus goes to the text editor so the Return key reaches it.
        dialog.getTextEditor().grabKeyboardFocus();
        editortest::pressKey (dialog.getTextEditor(), juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (shownNameDialog (editor), &dialog) << name;
        // A blank name keeps the plain prompt, so only non-blank names must show a reason.
        if (juce::String (name).trim().isNotEmpty())
            EXPECT_NE (dialog.getPrompt(), SaveHarmonyPresetDialog::prompt) << name;
    }

    // Nothing was written beside the preset folder or at the absolute path.
    EXPECT_FALSE (harmonyPresetFolder.getParentDirectory().getChildFile ("x.xml").exists());
    EXPECT_FALSE (juce::File ("/tmp/x.xml").exists());
    EXPECT_TRUE (getHarmonyPresetNames().isEmpty());
    EXPECT_TRUE (state.presetName.isEmpty());
}

TEST_F (HarmonyPresetFilesTest, AFailedWriteIsShownAndHandsNothingOver)
{
    ASSERT_TRUE (harmonyPresetFolder.getParentDirectory().createDirectory().wasOk());
    // A plain file in place of the folder makes every write fail.
    ASSERT_TRUE (harmonyPresetFolder.replaceWithText ("in the way"));
    auto& editor = open();
    twoChords (editor);
    const auto slotsBefore = state.chordSlots;

    editortest::click (editor.getSelectButton());
    ASSERT_NE (shownNameDialog (editor), nullptr) << "unnamed: Select asks for a name first";
    nameAndConfirm (editor, "Jazz");

    // The failure message takes the name dialog's place; nothing went to the window, and the
    // editor's chords and name are as before.
    ASSERT_NE (editor.getNestedOverlay(), nullptr);
    EXPECT_EQ (titleOf (*editor.getNestedOverlay()->getDialog()), "Could Not Save");
    EXPECT_TRUE (handedOver.empty());
    EXPECT_TRUE (state.presetName.isEmpty());
    EXPECT_TRUE (state.presetId.isEmpty());
    EXPECT_EQ (state.chordSlots, slotsBefore);
    pumpMessages (50);
    // After pumping, the fixture's overlay still exists, so the failure did not close the editor.
    EXPECT_NE (overlay.get(), nullptr);
    // Removes the file that stood in place of the folder.
    harmonyPresetFolder.deleteFile();
}

TEST_F (HarmonyPresetFilesTest, SelectSavesWhatTheMainWindowGets)
{
    auto& editor = open();
    twoChords (editor);

    // Never saved: the name is asked for, then the harmony goes over and the editor closes.
    editortest::click (editor.getSelectButton());
    ASSERT_NE (shownNameDialog (editor), nullptr) << "Select asks for a name first";
    nameAndConfirm (editor, "Jazz");
    // Exactly one id was handed over, the new preset's own, and the editor closed.
    ASSERT_EQ (handedOver.size(), 1u);
    EXPECT_EQ (handedOver[0], idOf ("Jazz"));
    EXPECT_TRUE (editorClosed());
    EXPECT_EQ (closes, 0);
}

TEST_F (HarmonyPresetFilesTest, SlotsWithAGapLookSavedOnceSaved)
{
    auto& editor = open();
    for (int slot = 0; slot < 3; ++slot)
    {
        editortest::click (editor.getSlot (slot));
        play (editor, { slot + 1 });
    }
    editortest::click (editor.getSlot (1));
    play (editor, { 2 }); // slot 1 empty again, between two filled ones
    saveAs (editor, "Gaps");
    // The gap is not written, yet the editor counts its slots as saved.
    EXPECT_FALSE (state.slotsDifferFromSaved());

    // Select hands the file over as it is, without writing it again.
    const auto generation = getHarmonyPresetGeneration();
    editortest::click (editor.getSelectButton());
    ASSERT_EQ (handedOver.size(), 1u);
    // The generation count is unchanged, so Select wrote no file.
    EXPECT_EQ (getHarmonyPresetGeneration(), generation);
}

TEST_F (HarmonyPresetFilesTest, AQuestionInPlaceOfTheNameCallsTheSelectOff)
{
    auto& editor = open();
    twoChords (editor);
    editortest::click (editor.getSelectButton());
    ASSERT_NE (shownNameDialog (editor), nullptr) << "Select asks for a name first";
    // A click at (5, 5) on the fixture's overlay brings up the Unsaved Chords question in the name
    // dialog's place.
    editortest::click (*overlay.get(), juce::Point<float> (5.0f, 5.0f));
    ASSERT_NE (editor.getNestedOverlay(), nullptr);
    EXPECT_EQ (titleOf (*editor.getNestedOverlay()->getDialog()), "Unsaved Chords");
    editortest::click (editor.getNestedOverlay()->getDialog()->getButton2()); // Keep Editing
    // After Keep Editing the pending Select is called off; this waits for the question to go.
    pumpUntil ([&] { return editor.getNestedOverlay() == nullptr; }, 500);

    // A plain save later keeps the editor open and hands nothing over.
    saveAs (editor, "Jazz");
    EXPECT_TRUE (presetFile ("Jazz").existsAsFile());
    EXPECT_TRUE (handedOver.empty());
    pumpMessages (30);
    // After pumping, the editor is still there.
    EXPECT_NE (overlay.get(), nullptr);
}

TEST_F (HarmonyPresetFilesTest, SelectWritesEditsAndIdsFirst)
{
    ASSERT_TRUE (presetFile ("NoId").create().wasOk());
    // A preset file with chords but no id element.
    ASSERT_TRUE (presetFile ("NoId").replaceWithText ("<HarmonyPreset><chords><chord>0</chord><chord>7</chord></chords></HarmonyPreset>"));
    auto& editor = open();
    pick (editor, "NoId");
    EXPECT_TRUE (state.presetId.isEmpty());

    // Select gives the file a new custom_ id, writes it first, and hands that id over; the name
    // lookup finds the same id.
    editortest::click (editor.getSelectButton());
    ASSERT_EQ (handedOver.size(), 1u);
    EXPECT_TRUE (handedOver[0].startsWith ("custom_"));
    EXPECT_EQ (idOf ("NoId"), handedOver[0]);
    EXPECT_EQ (findHarmonyPresetName (handedOver[0]), "NoId");
}

TEST_F (HarmonyPresetFilesTest, EditsOfALargerHarmonyAskBeforeChordsAreDropped)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Eight", "custom_8", { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 7 } }).wasOk());
    const auto eight = presetFile ("Eight").loadFileAsString();
    auto& editor = open();
    pick (editor, "Eight");

    // Unchanged: handed over as the file holds it, all eight chords kept.
    auto& first = editor;
    editortest::click (first.getSelectButton());
    // Left untouched, the eight-chord file is handed over as it is and not rewritten.
    ASSERT_EQ (handedOver, (std::vector<juce::String> { "custom_8" }));
    EXPECT_EQ (presetFile ("Eight").loadFileAsString(), eight);
    ASSERT_TRUE (editorClosed());

    auto& again = open();
    pick (again, "Eight");
    // One added note is the edit that has to be written before the preset is handed over.
    play (again, { 11 });
    editortest::click (again.getSelectButton());
    ASSERT_NE (question(), nullptr);
    // The question is found by its window's name.
    EXPECT_EQ (question()->getName(), "Chords Will Be Lost");
    // No hands nothing more over and leaves the file as it was.
    answer ("No");
    EXPECT_EQ (presetFile ("Eight").loadFileAsString(), eight);
    EXPECT_EQ (handedOver.size(), 1u);

    editortest::click (again.getSelectButton());
    answer ("Yes");
    EXPECT_EQ (handedOver.size(), 2u);
    EXPECT_EQ (idOf ("Eight"), "custom_8");
    // Yes keeps the id and hands the preset over a second time; the rewritten file holds six
    // chords where it held eight.
    EXPECT_EQ (readPreset ("Eight")->getChildByName ("chords")->getNumChildElements(), 6);
}

TEST_F (HarmonyPresetFilesTest, DeleteRemovesTheFileAndClearsTheEditor)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_9", { { 0 }, { 5 } }).wasOk());
    auto& editor = open();
    pick (editor, "Blues");
    editortest::click (editor.getDeleteButton());
    // Delete asks first, in a dialog nested in the editor and no wider than it.
    auto* confirmation = editor.getNestedOverlay()->getDialog();
    EXPECT_EQ (titleOf (*confirmation), "Confirm Delete");
    EXPECT_LE (confirmation->getWidth(), editor.getWidth());
    // Button 1 confirms the delete.
    editortest::click (confirmation->getButton1());

    EXPECT_FALSE (presetFile ("Blues").exists());
    // The editor is emptied: no slots, no id, an empty list and Delete disabled.
    EXPECT_EQ (state.getSlotCount(), 0);
    EXPECT_TRUE (state.presetId.isEmpty());
    EXPECT_EQ (editor.getPresetList().getNumItems(), 0);
    EXPECT_FALSE (editor.getDeleteButton().isEnabled());
}

TEST_F (HarmonyPresetFilesTest, AQuestionOutlivingTheEditorTouchesNothing)
{
    ASSERT_TRUE (HarmonyPresetWriter::save ("Blues", "custom_9", { { 0 }, { 5 } }).wasOk());
    const auto blues = presetFile ("Blues").loadFileAsString();
    auto& editor = open();
    twoChords (editor);
    saveAs (editor, "Blues");
    ASSERT_NE (question(), nullptr);

    // Deleting the fixture's overlay destroys the editor while the overwrite question is up; the
    // question must go, and Blues must keep its content.
    delete overlay.get();
    pumpUntil ([] { return question() == nullptr; }, 500);
    EXPECT_EQ (question(), nullptr);
    pumpMessages (20);
    EXPECT_EQ (presetFile ("Blues").loadFileAsString(), blues);
}

TEST_F (HarmonyPresetFilesTest, NestedDialogsAreOpaqueAndDieWithTheEditor)
{
    auto& editor = open();
    twoChords (editor);
    auto* opened = openNameDialog (editor);
    ASSERT_NE (opened, nullptr);
    auto& dialog = *opened;
    juce::WeakReference<Dialog::Overlay> nested (editor.getNestedOverlay());
    // The nested overlay covers the whole editor.
    EXPECT_EQ (nested->getBounds(), editor.getLocalBounds());

    const auto picture = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
    // A pixel near the dialog's left edge, half way down, must have an alpha of at least 0xe0 out
    // of 255, so the editor hardly shows through.
    EXPECT_GE (picture.getPixelAt (8, dialog.getHeight() / 2).getAlpha(), 0xe0);

    // Deleting the fixture's overlay takes the nested overlay with it, which the weak reference
    // shows by turning null.
    delete overlay.get();
    EXPECT_EQ (nested.get(), nullptr);
}
} // namespace
