/*
 * Tests the custom clave dialog by typing into its pattern editor one key at a time and waiting
 * for the result line to update. It then checks the accepted pattern and whether the first button
 * is enabled. It also covers which typed and pasted characters are kept, the input limit, and
 * checking again when the required length changes.
 */
#include "gui/main/CustomClaveDialog.h"
#include "support/EditorTestHarness.h"

#include <gtest/gtest.h>

namespace
{
void type (juce::TextEditor& editor, const juce::String& text)
{
    // Sends one keyPressed per character, with key code 0 and the character as text, so the editor
    // filters each character on its own.
    for (auto c : text)
        editor.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));
}

// The result line follows the text once the editor's change message has been delivered.
bool resultReads (CustomClaveDialog& dialog, const juce::String& expected)
{
    // The label changes only after the editor's change message, so it is awaited with a limit of
    // 1000.
    return pumpUntil ([&] { return dialog.getResultLabel().getText() == expected; }, 1000);
}
} // namespace

TEST (CustomClaveDialog, ResultLineAndOkFollowTheTypedGroups)
{
    struct Case
    {
        int length;
        const char* typed;
        const char* result;
        const char* pattern;
    };

    // Columns are the required length, the typed text, the result line and the accepted pattern,
    // where empty means none. With 16, "332" sums to 8 and fits twice as "(332)x2"; "33" sums to
    // 6, leaving 10; "333333" sums to 18, over by 2.
    const Case cases[] {
        { 16, "332", "Result: (332)x2", "(332)x2" },
        { 16, "3322222", "Result: 3322222", "3322222" },
        { 16, "33", "6 of 16 \xe2\x80\x94 10 remaining", "" },
        { 16, "333333", "Over by 2", "" },
        { 16, "3 3 2", "Result: (332)x2", "(332)x2" },
        { 12, "3333", "Result: 3333", "3333" },
        { 12, "33", "Result: (33)x2", "(33)x2" },
        { 12, "22222", "10 of 12 \xe2\x80\x94 2 remaining", "" },
        { 12, "2222 2", "10 of 12 \xe2\x80\x94 2 remaining", "" },
        { 0, "32", "Over by 5", "" }, // no divisions chosen
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + ": " + c.typed);
        CustomClaveDialog dialog (c.length);
        // The first button starts disabled before anything is typed.
        EXPECT_FALSE (dialog.getButton1().isEnabled());

        type (dialog.getPatternEditor(), c.typed);
        EXPECT_TRUE (resultReads (dialog, juce::CharPointer_UTF8 (c.result)));
        EXPECT_EQ (dialog.getPattern(), c.pattern);
        // The first button is enabled exactly when a pattern is accepted.
        EXPECT_EQ (dialog.getButton1().isEnabled(), dialog.getPattern().isNotEmpty());
    }
}

TEST (CustomClaveDialog, OnlyGroupDigitsGetInAndNoMoreThanTheLimit)
{
    CustomClaveDialog dialog (16);
    auto& editor = dialog.getPatternEditor();

    // Letters, punctuation and the 9 are dropped, leaving "322".
    type (editor, "3a2x9-2.");
    EXPECT_EQ (editor.getText(), "322");

    editor.clear();
    juce::SystemClipboard::copyTextToClipboard ("33 abc 2\n7");
    editor.paste();
    // Pasting keeps the digits and spaces but drops the letters, the newline and the 7. The two
    // spaces left do not count in the result.
    EXPECT_EQ (editor.getText(), "33  2");
    EXPECT_TRUE (resultReads (dialog, "Result: (332)x2"));

    // Emptying the field forgets the pattern.
    editor.selectAll();
    editor.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (resultReads (dialog, ""));
    EXPECT_FALSE (dialog.getButton1().isEnabled());
    EXPECT_TRUE (dialog.getPattern().isEmpty());

    // Typing past maxInputLength stops at the limit.
    type (editor, juce::String::repeatedString ("2", CustomClaveDialog::maxInputLength + 10));
    EXPECT_EQ (editor.getText().length(), CustomClaveDialog::maxInputLength);
}

TEST (CustomClaveDialog, ANewLengthIsCheckedAgainBeforeAnythingIsAccepted)
{
    CustomClaveDialog dialog (16);
    type (dialog.getPatternEditor(), "332");
    ASSERT_TRUE (resultReads (dialog, "Result: (332)x2"));

    // With 12 required, "332" sums to 8 and leaves 4, so the pattern is cleared and the button
    // disabled.
    dialog.lengthChanged (12);
    EXPECT_EQ (dialog.getRequiredLength(), 12);
    EXPECT_EQ (dialog.getResultLabel().getText(), juce::String (juce::CharPointer_UTF8 ("8 of 12 \xe2\x80\x94 4 remaining")));
    EXPECT_TRUE (dialog.getPattern().isEmpty());
    EXPECT_FALSE (dialog.getButton1().isEnabled());

    // With 8 required, "332" fits exactly once and is accepted without repetition.
    dialog.lengthChanged (8);
    EXPECT_EQ (dialog.getPattern(), "332");
    EXPECT_TRUE (dialog.getButton1().isEnabled());
}
