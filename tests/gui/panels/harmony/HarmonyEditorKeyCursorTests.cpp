// Return and Space on the live harmony editor's keyboard: they toggle only the key the cursor
// shows; after a click, with the cursor hidden, Return is the dialog's and Space shows the cursor.
#include "HarmonyEditorFixture.h"

namespace
{
using HarmonyEditorKeyCursor = HarmonyEditorFixture;
using Notes = std::set<int>;

bool press (HarmonyEditorDialog& editor, int code)
{
    const auto used = editortest::pressKey (editor, juce::KeyPress (code));
    pumpMessages (30); // a button clicks itself on a later turn
    return used;
}

Dialog* shownOver (HarmonyEditorDialog& editor)
{
    auto* nested = editor.getNestedOverlay();
    return nested != nullptr && nested->isVisible() ? nested->getDialog() : nullptr;
}

TEST_F (HarmonyEditorKeyCursor, AfterAClickReturnPressesTheFirstButtonAndSpaceShowsTheCursor)
{
    auto& editor = open();
    auto& keyboard = editor.getKeyboard();

    play (editor, { 4 }); // E
    ASSERT_TRUE (keyboard.hasKeyboardFocus (false));
    ASSERT_EQ (keyboard.selectedNotes, (Notes { 4 }));
    EXPECT_FALSE (keyboard.showFocus);

    // Return is the dialog's: Close, which asks about the unsaved chord. No key changed.
    press (editor, juce::KeyPress::returnKey);
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 4 }));
    ASSERT_TRUE (pumpUntil ([&] { return shownOver (editor) != nullptr; }));
    EXPECT_EQ (titleOf (*shownOver (editor)), "Unsaved Chords");
    editortest::click (shownOver (editor)->getButton2()); // Keep Editing
    ASSERT_TRUE (pumpUntil ([&] { return shownOver (editor) == nullptr; }));
    ASSERT_NE (overlay.get(), nullptr);

    // Space first shows the cursor on the tonic, then toggles the key it shows.
    play (editor, { 7 }); // G
    ASSERT_EQ (keyboard.selectedNotes, (Notes { 4, 7 }));
    EXPECT_FALSE (keyboard.showFocus);
    EXPECT_TRUE (press (editor, juce::KeyPress::spaceKey));
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 4, 7 }));
    EXPECT_TRUE (keyboard.showFocus);
    EXPECT_EQ (keyboard.focusedKey, 0);
    press (editor, juce::KeyPress::spaceKey);
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 0, 4, 7 }));

    // Once shown, the cursor stays through clicks, and Return toggles the key it shows.
    play (editor, { 0 });
    ASSERT_EQ (keyboard.selectedNotes, (Notes { 4, 7 }));
    EXPECT_TRUE (keyboard.showFocus);
    press (editor, juce::KeyPress::returnKey);
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 0, 4, 7 }));
    EXPECT_EQ (shownOver (editor), nullptr);
}

TEST_F (HarmonyEditorKeyCursor, TabArrowsSpaceAndReturnWorkTheShownCursor)
{
    auto& editor = open();
    auto& keyboard = editor.getKeyboard();

    // The keys start on the keyboard, its cursor hidden: Return there is the dialog's.
    ASSERT_TRUE (pumpUntil ([&] { return keyboard.hasKeyboardFocus (false); }));
    EXPECT_FALSE (keyboard.showFocus);

    // Tab round the editor's fields until the keyboard has the focus again.
    press (editor, juce::KeyPress::tabKey);
    for (int i = 0; i < 20 && ! keyboard.hasKeyboardFocus (false); ++i)
        press (editor, juce::KeyPress::tabKey);
    ASSERT_TRUE (keyboard.hasKeyboardFocus (false));
    EXPECT_TRUE (keyboard.showFocus);

    press (editor, juce::KeyPress::rightKey);
    press (editor, juce::KeyPress::rightKey);
    EXPECT_EQ (keyboard.focusedKey, 2);
    press (editor, juce::KeyPress::spaceKey);
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 2 }));
    press (editor, juce::KeyPress::leftKey);
    press (editor, juce::KeyPress::leftKey);
    press (editor, juce::KeyPress::leftKey);
    EXPECT_EQ (keyboard.focusedKey, 11);
    press (editor, juce::KeyPress::returnKey);
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 2, 11 }));
    EXPECT_EQ (state.chordSlots[0], (std::vector<int> { 2, 11 }));
    EXPECT_EQ (shownOver (editor), nullptr) << "Return on the shown cursor is the keyboard's";

    // An arrow after a click shows the cursor too, and moves it from where it was.
    play (editor, { 5 });
    press (editor, juce::KeyPress::tabKey);
    ASSERT_FALSE (keyboard.hasKeyboardFocus (false));
    play (editor, { 5 });
    ASSERT_TRUE (keyboard.hasKeyboardFocus (false));
    EXPECT_FALSE (keyboard.showFocus);
    press (editor, juce::KeyPress::rightKey);
    EXPECT_TRUE (keyboard.showFocus);
    EXPECT_EQ (keyboard.focusedKey, 0);
    press (editor, juce::KeyPress::returnKey);
    EXPECT_EQ (keyboard.selectedNotes, (Notes { 0, 2, 11 }));
}
} // namespace
