/*
 * Checks and proposes user preset names, and lays out the dialog that asks for one. Each edit runs
 * nameChanged, which enables OK only for a name that passes checkUserPresetName and otherwise
 * shows the reason in place of the prompt.
 */
#include "SavePresetDialog.h"

#include "DialogTextEditor.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "processor/PresetStorage.h"

namespace
{
const juce::Identifier descriptionLabelHeightKey { "descriptionLabelHeight" };
const juce::Identifier textEditorHeightKey { "textEditorHeight" };
} // namespace

juce::Result checkUserPresetName (const juce::String& trimmedName)
{
    // The selector marks a modified preset with " *", and names are recovered by cutting at the
    // star, so a name containing one could not be told apart.
    if (trimmedName.containsChar ('*'))
        return juce::Result::fail ("A name cannot contain \"*\".");

    juce::File file;
    // Only the result is kept. The other checks are those getUserPresetFile applies, and the file
    // it resolves is discarded.
    return getUserPresetFile (trimmedName, file);
}

juce::String proposeUserPresetName (const juce::String& shownText)
{
    // Everything from the first star on is dropped, so "Funk *" proposes "Funk".
    return shownText.upToFirstOccurrenceOf ("*", false, false).trim();
}

SavePresetDialog::SavePresetDialog (const juce::String& title, const juce::String& initialName,
                                    juce::AudioProcessorValueTreeState& processorState)
    : Dialog (title, "OK", "Cancel"), state (processorState)
{
    addAndMakeVisible (descriptionLabel);
    descriptionLabel.setJustificationType (juce::Justification::centred);
    descriptionLabel.setColour (juce::Label::textColourId, Style::getStateColour (state, "dialogTextColour"));
    descriptionLabel.setFont (fonts->regular13Font);
    // A refusal reason can be longer than the prompt: shrink it rather than cut it.
    descriptionLabel.setMinimumHorizontalScale (0.7f);

    addAndMakeVisible (nameEditor);
    styleDialogTextEditor (nameEditor);
    nameEditor.setText (initialName, false);
    nameEditor.onTextChange = [this] { nameChanged(); };
    // Called once directly, so the OK button and the label already match the initial name before
    // any typing.
    nameChanged();

    setSize (300, 6 * margin + 5 * rowHeight);
}

void SavePresetDialog::nameChanged()
{
    const auto name = getTrimmedName();
    const auto check = checkUserPresetName (name);
    // OK stays disabled while the check fails, so the save handler only sees names that passed,
    // apart from its own recheck.
    button1.setEnabled (check.wasOk());

    // A blank name needs no explanation beyond the prompt.
    descriptionLabel.setText (check.wasOk() || name.isEmpty() ? prompt : check.getErrorMessage(),
                              juce::dontSendNotification);
}

void SavePresetDialog::resized()
{
    Dialog::resized();

    const auto content = getContentArea();
    juce::Rectangle<int> block (content.getX() + 15, content.getY() + (content.getHeight() - 80) / 2,
                                juce::jmax (0, content.getWidth() - 30), 80);

    // The label, margin and editor share a fixed 80-pixel block centred in the content area, and
    // each take is clamped to what is left. With heights of 30, 10 and 50, the editor gets only
    // 40, so the rows never spill out of the block.
    int left = 80;
    auto take = [&] (int height)
    {
        const int taken = juce::jlimit (0, left, height);
        left -= taken;
        return block.removeFromTop (taken);
    };

    descriptionLabel.setBounds (take ((int) dialogSection.getProperty (descriptionLabelHeightKey)));
    take (margin);
    nameEditor.setBounds (take ((int) dialogSection.getProperty (textEditorHeightKey)));
}
