// The harmony editor in the embedded editor, under a click-to-focus window manager and on a bare
// display, driven by real X input: after any click Return presses "Close" unless the keyboard's
// cursor shows, the keys come back from a question to where they were, and a cursor the musician
// made show outlives a switch to another window.
#include "EmbeddedEditorFixture.h"

#include "gui/panels/harmony/HarmonyEditorDialog.h"

namespace
{
using Notes = std::set<int>;

Notes toggled (Notes notes, int key)
{
    if (! notes.erase (key))
        notes.insert (key);
    return notes;
}

class HarmonyEditorKeys : public EmbeddedEditorUnderWindowManager, public testing::WithParamInterface<bool>
{
protected:
    HarmonyEditorKeys() : EmbeddedEditorUnderWindowManager (GetParam()) {}

    HarmonyEditorDialog* openEditor()
    {
        main().showHarmonyEditor();
        if (! pumpUntil ([this] { return main().getOverlay() != nullptr; }))
            return nullptr;
        auto* dialog = dynamic_cast<HarmonyEditorDialog*> (main().getOverlay()->getDialog());
        if (dialog != nullptr)
            settleOn (dialog->getKeyboard());
        return dialog;
    }

    static bool asking (HarmonyEditorDialog& dialog)
    {
        auto* nested = dialog.getNestedOverlay();
        return nested != nullptr && nested->isVisible();
    }

    // Clicks a key of the keyboard, once, and waits for it to toggle.
    void clickKey (HarmonyEditorDialog& dialog, int key)
    {
        auto& keyboard = dialog.getKeyboard();
        const auto before = keyboard.selectedNotes.count (key);
        const auto box = keyboard.getKeyBounds (key);
        click (keyboard, juce::Point<float> (box.getCentreX(), box.getBottom() - 6.0f));
        EXPECT_TRUE (pumpUntil ([&] { return keyboard.selectedNotes.count (key) != before; }))
            << "the click did not toggle the key " << key << "; " << describeFocus();
        settleOn (keyboard);
    }

    // Escape answers "Keep Editing"; returns once the question has gone and the keys settled.
    bool keepEditing (HarmonyEditorDialog& dialog, juce::Component& keysBefore)
    {
        key ("Escape");
        const auto gone = pumpUntil ([&] { return ! asking (dialog); });
        settleOn (keysBefore);
        return gone;
    }
};

// With an unsaved chord, Return after a click on each kind of place asks about it (it pressed
// "Close"); after "Keep Editing" the keys are back where they were and Return asks again. Only
// the preset list keeps the keys a click gave it.
TEST_P (HarmonyEditorKeys, ReturnPressesCloseAfterEveryKindOfClick)
{
    auto* dialog = openEditor();
    ASSERT_NE (dialog, nullptr);
    auto& keyboard = dialog->getKeyboard();
    const auto opened = keyboard.selectedNotes; // the chord of the harmony in use
    clickKey (*dialog, 4);
    ASSERT_EQ (keyboard.selectedNotes, toggled (opened, 4)) << describeFocus();

    enum Place { slot, pianoKey, background, midiInput, closeButton };
    for (const auto place : { slot, pianoKey, background, midiInput, closeButton })
    {
        SCOPED_TRACE (place);
        juce::Component* keys = &keyboard;
        if (place == slot || place == closeButton) // Close: the keys are to come back to a slot
        {
            auto& chordSlot = dialog->getSlot (0);
            click (chordSlot, juce::Point<float> (chordSlot.getWidth() * 0.3f, chordSlot.getHeight() * 0.5f));
            keys = &chordSlot;
            settleOn (chordSlot);
        }
        else if (place == pianoKey)
        {
            clickKey (*dialog, 7);
        }
        else if (place == background)
        {
            click (*dialog, juce::Point<float> (4.0f, dialog->getHeight() * 0.5f));
            settleOn (keyboard);
        }
        else if (place == midiInput)
        {
            auto& toggle = dialog->getMidiInputToggle();
            const auto before = toggle.getToggleState();
            click (toggle);
            EXPECT_TRUE (pumpUntil ([&] { return toggle.getToggleState() != before; }))
                << "the click did not switch MIDI input; " << describeFocus();
            settleOn (keyboard);
        }

        if (place == closeButton)
        {
            click (dialog->getButton1());
        }
        else
        {
            EXPECT_FALSE (keys == &keyboard && keyboard.showFocus) << "a click showed the key cursor";
            key ("Return");
        }
        ASSERT_TRUE (pumpUntil ([&] { return asking (*dialog); })) << "Return did not press Close; " << describeFocus();
        ASSERT_TRUE (keepEditing (*dialog, *keys));

        // Back where it was before the question, Return is still "Close".
        key ("Return");
        EXPECT_TRUE (pumpUntil ([&] { return asking (*dialog); })) << describeFocus();
        EXPECT_FALSE (dialog->getPresetList().isPopupActive());
        ASSERT_TRUE (keepEditing (*dialog, *keys));
        EXPECT_TRUE (keys->hasKeyboardFocus (false)) << describeFocus();
    }
    EXPECT_EQ (keyboard.selectedNotes, toggled (toggled (opened, 4), 7));

    // The preset list, once clicked, keeps the keys: Return opens it again.
    auto& list = dialog->getPresetList();
    click (list);
    ASSERT_TRUE (pumpUntil ([&] { return list.isPopupActive(); })) << describeFocus();
    key ("Escape");
    ASSERT_TRUE (pumpUntil ([&] { return ! list.isPopupActive(); }));
    settleOn (list);
    key ("Return");
    EXPECT_TRUE (pumpUntil ([&] { return list.isPopupActive(); })) << describeFocus();
    EXPECT_FALSE (asking (*dialog));
    key ("Escape");
    EXPECT_TRUE (pumpUntil ([&] { return ! list.isPopupActive(); }));
}

// A key cursor shown with an arrow stays shown through a switch to another window and back, and
// through a question over the editor: Return then toggles the key it marks.
TEST_P (HarmonyEditorKeys, AShownKeyCursorOutlivesAWindowSwitchAndAQuestion)
{
    auto* dialog = openEditor();
    ASSERT_NE (dialog, nullptr);
    auto& keyboard = dialog->getKeyboard();
    clickKey (*dialog, 4);
    const auto clicked = keyboard.selectedNotes;
    key ("Right");
    ASSERT_TRUE (pumpUntil ([&] { return keyboard.showFocus && keyboard.focusedKey == 1; })) << describeFocus();

    const auto editorWindow = (unsigned long) editor()->getWindowHandle();
    const auto other = desktop.showOtherWindow();
    ASSERT_NE (other, 0u) << desktop.problem();
    desktop.focusWindow (other);
    ASSERT_TRUE (pumpUntil ([&] { return ! editor()->hasKeyboardFocus (true); })) << describeFocus();
    desktop.focusWindow (editorWindow);
    settleOn (keyboard);
    EXPECT_TRUE (keyboard.showFocus) << describeFocus();

    key ("Return");
    EXPECT_TRUE (pumpUntil ([&] { return keyboard.selectedNotes == toggled (clicked, 1); })) << describeFocus();
    EXPECT_FALSE (asking (*dialog));

    // Escape asks about the unsaved chords; "Keep Editing" hands the keys back with the cursor.
    key ("Escape");
    ASSERT_TRUE (pumpUntil ([&] { return asking (*dialog); })) << describeFocus();
    ASSERT_TRUE (keepEditing (*dialog, keyboard));
    EXPECT_TRUE (keyboard.showFocus) << describeFocus();
    key ("Return");
    EXPECT_TRUE (pumpUntil ([&] { return keyboard.selectedNotes == clicked; })) << describeFocus();
    EXPECT_FALSE (asking (*dialog));
}

INSTANTIATE_TEST_SUITE_P (WindowManager, HarmonyEditorKeys, testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });
} // namespace
