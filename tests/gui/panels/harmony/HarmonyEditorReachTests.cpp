// The harmony editor opened from the live window's harmony list and driven by mouse and keys:
// its Close button, and the messages of a harmony preset that cannot be saved, named or read.
#include "gui/main/LiveWindowTest.h"
#include "gui/main/MessageDialog.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "processor/HarmonyPresetLibrary.h"
#include "processor/SettingsFolder.h"

namespace
{
// Helpers that drive the harmony editor through the live window; each one waits by pumping
// messages and gives null or false when the awaited dialog never shows.
class HarmonyEditorReach : public LiveWindowTest
{
protected:
    // Clearing the preset folder at both ends gives each test an empty folder, so the later checks
    // that nothing was written never see files from an earlier test.
    HarmonyEditorReach() { harmonyPresetFolder.deleteRecursively(); }
    ~HarmonyEditorReach() override { harmonyPresetFolder.deleteRecursively(); }

    // Null both when no dialog is shown and when the shown dialog is not the editor, so it also
    // serves as the test that the editor is open.
    HarmonyEditorDialog* openedEditor() const { return dynamic_cast<HarmonyEditorDialog*> (shownDialog()); }

    HarmonyEditorDialog* openFromTheHarmonyList()
    {
        // Gives null at once if the menu item can't be picked; otherwise it waits for the editor
        // and can still give null if the editor never appears.
        if (! pickFromMenu (main().harmonySelector, "Custom Harmony..."))
            return nullptr;
        pumpUntil ([this] { return openedEditor() != nullptr; });
        return openedEditor();
    }

    // The dialog shown over the editor itself, once it is there.
    static Dialog* nested (HarmonyEditorDialog& editor)
    {
        Dialog* shown = nullptr;
        pumpUntil ([&]
        {
            // The overlay can exist while hidden, and shown is reset on every poll, so a dialog
            // seen on an earlier poll is never returned once the overlay hides; null comes back
            // when the wait gives up.
            auto* overlay = editor.getNestedOverlay();
            shown = overlay != nullptr && overlay->isVisible() ? overlay->getDialog() : nullptr;
            return shown != nullptr;
        });
        return shown;
    }

    static bool nestedGone (HarmonyEditorDialog& editor)
    {
        // A hidden overlay counts as gone, just like a destroyed one.
        return pumpUntil ([&] { return editor.getNestedOverlay() == nullptr || ! editor.getNestedOverlay()->isVisible(); });
    }

    static void playKey (HarmonyEditorDialog& editor, int key)
    {
        auto& keyboard = editor.getKeyboard();
        const auto box = keyboard.getKeyBounds (key);
        // Clicks at the key's horizontal centre, four pixels above its bottom edge, through the
        // window's peer.
        editortest::click (keyboard, juce::Point<float> (box.getCentreX(), box.getBottom() - 4.0f));
    }

    static juce::Array<juce::File> leftovers()
    {
        // Looks in the preset folder, or in its parent when the folder is missing or is a plain
        // file, without recursion, for temporary files that a failed save could leave.
        const auto folder = harmonyPresetFolder.isDirectory() ? harmonyPresetFolder : harmonyPresetFolder.getParentDirectory();
        return folder.findChildFiles (juce::File::findFiles, false, "*.tmp");
    }
};

TEST_F (HarmonyEditorReach, CloseByMouseLeavesTheStoredHarmonyAndAsksOnlyForUnsavedChords)
{
    auto& m = main();
    // Taken before opening, so the checks after Close and after Discard can show that the window's
    // harmony and its list text were never touched.
    const auto harmony = shared().getHarmonicTypeId();
    const auto cells = shared().getCellStates();
    const auto harmonyText = m.harmonySelector.getText();

    // Opened on the harmony in use, nothing changed: Close closes at once.
    auto* editor = openFromTheHarmonyList();
    ASSERT_NE (editor, nullptr);
    click (editor->getButton1());
    ASSERT_TRUE (waitUntilNoDialog());
    EXPECT_EQ (shared().getHarmonicTypeId(), harmony);
    EXPECT_EQ (shared().getCellStates(), cells);
    EXPECT_EQ (m.harmonySelector.getText(), harmonyText) << "the list names the harmony in use, not the editor";

    // With a chord changed, Close asks; "Keep Editing" keeps the editor and the chord.
    editor = openFromTheHarmonyList();
    ASSERT_NE (editor, nullptr);
    // Playing key 11 changes the current chord, which is what makes the chords unsaved; the slots
    // are copied at once so Keep Editing can be checked to keep exactly this edit.
    playKey (*editor, 11);
    const auto edited = m.harmonyEditorState.chordSlots;
    ASSERT_TRUE (m.harmonyEditorState.hasUnsavedChords());
    click (editor->getButton1());
    // With unsaved chords, Close does not close; it shows a question nested over the editor, which
    // is where nested() looks.
    auto* question = nested (*editor);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (titleOf (*question), "Unsaved Chords");
    EXPECT_EQ (question->getButton2().getButtonText(), "Keep Editing");
    click (question->getButton2());
    ASSERT_TRUE (nestedGone (*editor));
    // The same pointer shows that the first editor was kept, not closed and opened again.
    EXPECT_EQ (openedEditor(), editor);
    EXPECT_EQ (m.harmonyEditorState.chordSlots, edited);

    // Asked again, "Discard" closes; the window's harmony never saw the chord.
    click (editor->getButton1());
    question = nested (*editor);
    ASSERT_NE (question, nullptr);
    // Button 1 of the question is Discard.
    click (question->getButton1());
    ASSERT_TRUE (waitUntilNoDialog());
    EXPECT_EQ (shared().getHarmonicTypeId(), harmony);
    EXPECT_EQ (shared().getCellStates(), cells);
    EXPECT_EQ (m.harmonySelector.getText(), harmonyText);
    // Polled rather than read once, since the flag may clear only after the dialog has gone.
    EXPECT_TRUE (pumpUntil ([&] { return ! m.scaleRadialGraph->notesSuspended; })) << "the scale graph shows notes again";
}

TEST_F (HarmonyEditorReach, PresetsThatCannotBeSavedOrReadSayWhyAndChangeNothing)
{
    // One row per failure: a trace label, the disk set-up that causes the failure, the expected
    // title and message, and how the message gets closed.
    struct Case
    {
        const char* what;
        std::function<void()> block;
        const char* title;
        juce::String message;
        int closeKey; // 0: the mouse on "OK"
    };

    // The path that a save under the name Jazz writes to; the second case blocks it, and every
    // case checks that it was never created as a file.
    const auto jazz = harmonyPresetFolder.getChildFile ("Jazz.xml");
    // The second case puts a non-empty folder at Jazz.xml, so the preset file cannot be written
    // there.
    const Case cases[] {
        { "a file where the preset folder goes",
          [] { ASSERT_TRUE (harmonyPresetFolder.getParentDirectory().createDirectory().wasOk());
               // The parent is made first so that a plain file can take the folder's place, which
               // leaves the folder impossible to create.
               ASSERT_TRUE (harmonyPresetFolder.replaceWithText ("in the way")); },
          "Could Not Save", "Could not create the folder " + harmonyPresetFolder.getFullPathName() + ".",
          juce::KeyPress::returnKey },
        { "a folder where the preset file goes", [&] { ASSERT_TRUE (jazz.getChildFile ("kept").createDirectory().wasOk()); },
          "Could Not Save", "A folder named Jazz.xml is in the way.", juce::KeyPress::escapeKey },
        { "a preset file that is not one",
          [] { ASSERT_TRUE (harmonyPresetFolder.createDirectory().wasOk());
               // An unclosed XML document under the name Blues, so the preset list offers it but
               // reading it fails.
               ASSERT_TRUE (harmonyPresetFolder.getChildFile ("Blues.xml").replaceWithText ("<HarmonyPreset><chords>")); },
          "Could Not Load", "The harmony preset \"Blues\" could not be read.", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears whatever the previous case left at the folder's path, a folder or a plain file,
        // before this case builds its own obstacle.
        harmonyPresetFolder.deleteRecursively();
        harmonyPresetFolder.deleteFile();
        c.block();
        const auto harmony = shared().getHarmonicTypeId();
        auto* opened = openFromTheHarmonyList();
        ASSERT_NE (opened, nullptr);
        auto& editor = *opened;
        auto& state = main().harmonyEditorState;
        const auto slots = state.chordSlots;
        // The load case is told apart by its title; the other cases fail while saving.
        const auto loading = juce::String (c.title) == "Could Not Load";

        if (loading)
        {
            ASSERT_TRUE (pickFromMenu (editor.getPresetList(), "Blues"));
        }
        else
        {
            // The harmony in use, saved under a typed name and confirmed with Return.
            click (editor.getSaveButton());
            auto* save = dynamic_cast<SaveHarmonyPresetDialog*> (nested (editor));
            ASSERT_NE (save, nullptr);
            click (save->getTextEditor());
            editortest::typeText (main(), "Jazz");
            // Return is pressed only once OK is enabled, since the typed name reaches the dialog
            // later and Return does nothing while OK is disabled.
            ASSERT_TRUE (pumpUntil ([&] { return save->getButton1().isEnabled(); }));
            key (juce::KeyPress::returnKey);
        }

        // Save failures and load failures both come up as a message nested over the editor.
        auto* message = dynamic_cast<MessageDialog*> (nested (editor));
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (titleOf (*message), c.title);
        EXPECT_EQ (message->getMessageLabel().getText(), c.message);
        // A non-zero key closes the message by keyboard, so the three cases cover Return, Escape
        // and a click on OK.
        if (c.closeKey != 0)
            key (c.closeKey);
        else
            click (message->getButton1());
        ASSERT_TRUE (nestedGone (editor));

        // The editor stays open on what it had, names no preset, and nothing was written.
        EXPECT_EQ (openedEditor(), &editor);
        EXPECT_EQ (state.chordSlots, slots);
        EXPECT_TRUE (state.presetName.isEmpty());
        EXPECT_TRUE (state.presetId.isEmpty());
        EXPECT_EQ (editor.getPresetList().getSelectedId(), 0);
        EXPECT_EQ (shared().getHarmonicTypeId(), harmony);
        // No temporary file was left beside the presets, and no Jazz.xml file was made.
        EXPECT_TRUE (leftovers().isEmpty());
        EXPECT_FALSE (jazz.existsAsFile());

        // With nothing edited, Close closes at once, so the next case opens a fresh editor.
        click (editor.getButton1());
        ASSERT_TRUE (waitUntilNoDialog());
    }
    harmonyPresetFolder.deleteFile();
}

TEST_F (HarmonyEditorReach, RefusedNamesShowTheReasonAndReturnDoesNothing)
{
    auto* opened = openFromTheHarmonyList();
    ASSERT_NE (opened, nullptr);
    auto& editor = *opened;
    click (editor.getSaveButton());
    auto* save = dynamic_cast<SaveHarmonyPresetDialog*> (nested (editor));
    ASSERT_NE (save, nullptr);

    // Each name comes with the prompt it must show; the blank name expects the plain prompt, since
    // there is nothing to explain.
    const std::pair<const char*, const char*> cases[] {
        { ".up", "A name cannot start with \".\" or \"~\"." },
        { "~home", "A name cannot start with \".\" or \"~\"." },
        { "a/b", "A name cannot contain \"/\" or \"\\\"." },
        { "a\\b", "A name cannot contain \"/\" or \"\\\"." },
        { "   ", SaveHarmonyPresetDialog::prompt.toRawUTF8() }, // blank: nothing to explain
    };

    for (const auto& [name, reason] : cases)
    {
        SCOPED_TRACE (name);
        click (save->getTextEditor());
        // Select-all comes first so that typing replaces the previous case's name instead of
        // adding to it.
        key ('a', juce::ModifierKeys::commandModifier);
        editortest::typeText (main(), name);
        // The prompt is checked only after the typed text has arrived, because the prompt follows
        // the text change.
        ASSERT_TRUE (pumpUntil ([&] { return save->getTextEditor().getText() == name; }));
        // On failure, the prompt actually shown is printed.
        EXPECT_TRUE (pumpUntil ([&] { return save->getPrompt() == reason; })) << save->getPrompt();
        EXPECT_FALSE (save->getButton1().isEnabled());

        // Return with OK disabled must leave the same name dialog in place.
        key (juce::KeyPress::returnKey);
        EXPECT_EQ (nested (editor), save) << "the name stays open for a change";
    }

    // A usable name puts the prompt back.
    click (save->getTextEditor());
    key ('a', juce::ModifierKeys::commandModifier);
    editortest::typeText (main(), "Fine");
    EXPECT_TRUE (pumpUntil ([&] { return save->getButton1().isEnabled(); }));
    // A usable name shows the shared static prompt.
    EXPECT_EQ (save->getPrompt(), SaveHarmonyPresetDialog::prompt);
    key (juce::KeyPress::escapeKey);
    ASSERT_TRUE (nestedGone (editor));
    // Neither the refused names nor the cancelled Fine created the preset folder.
    EXPECT_FALSE (harmonyPresetFolder.exists()) << "nothing was written anywhere";
}
} // namespace
