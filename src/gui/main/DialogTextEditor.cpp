/*
 * Applies the shared setup of the dialogs' text fields in one call: key handling first, then
 * colours read from the style singleton, then alignment, indents and font.
 */
#include "DialogTextEditor.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "music/StyleIdentifiers.h"

void styleDialogTextEditor (juce::TextEditor& editor)
{
    // Return and Escape are not consumed here, so they travel on to the dialog instead of stopping
    // in the field.
    editor.setEscapeAndReturnKeysConsumed (false);
    editor.setSelectAllWhenFocused (true);

    const auto style = Style::getInstance();
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::backgroundColourId, style->getColour (IDs::dialogTextEditorBackgroundColour));
    editor.setColour (juce::TextEditor::textColourId, style->getColour (IDs::dialogTextEditorTextColour));
    editor.setColour (juce::TextEditor::highlightColourId, style->getColour (IDs::dialogTextEditorFocusedBackgroundColour));

    editor.setJustification (juce::Justification::centredLeft);
    // Keeps the current left indent and drops the top indent to zero, so the centred-left text
    // sits without extra space above it.
    editor.setIndents (editor.getLeftIndent(), 0);

    // Also applied to text already in the field, so a name filled in before styling matches.
    editor.applyFontToAllText (UIFonts::getInstance()->bold13TrackedFont, true);
}
