/*
 * Builds the save-preset dialog: a prompt label above a "Name:" label and a text editor, laid out
 * in one fixed-height block centred in the content area. Each edit of the text runs nameChanged,
 * which checks the trimmed name through HarmonyPresetWriter::checkName and sets button1 and the
 * prompt text to match.
 */
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/main/DialogTextEditor.h"
#include "music/StyleIdentifiers.h"
#include "processor/HarmonyPresetWriter.h"

SaveHarmonyPresetDialog::SaveHarmonyPresetDialog (const juce::String& initialName)
    : Dialog ("Save Harmony Preset", "Save", "Cancel")
{
    styleDialogTextEditor (textEditor);
    textEditor.setTitle ("Name");
    textEditor.setText (initialName, juce::dontSendNotification);

    const auto textColour = style->getColour ("dialogTextColour");
    descriptionLabel.setText (prompt, juce::dontSendNotification);
    descriptionLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setText ("Name:", juce::dontSendNotification);
    for (auto* label : { &descriptionLabel, &nameLabel })
    {
        label->setColour (juce::Label::textColourId, textColour);
        label->setFont (fonts->regular13Font);
    }

    addAndMakeVisible (textEditor);
    addAndMakeVisible (descriptionLabel);
    addAndMakeVisible (nameLabel);

    textEditor.onTextChange = [this] { nameChanged(); };
    // Run once here so that button1 and the label already match the initial name before the first
    // edit.
    nameChanged();

    setSize (300, 5 * rowHeight + 6 * margin);
}

void SaveHarmonyPresetDialog::nameChanged()
{
    const auto name = getPresetName();
    const auto check = HarmonyPresetWriter::checkName (name);
    button1.setEnabled (check.wasOk());
    // An empty field keeps the prompt rather than an error text, whatever checkName reports for
    // it.
    descriptionLabel.setText (check.wasOk() || name.isEmpty() ? prompt : check.getErrorMessage(),
                              juce::dontSendNotification);
}

void SaveHarmonyPresetDialog::resized()
{
    Dialog::resized();

    const auto content = getContentArea();
    constexpr int block = 80;
    const int x1 = content.getX() + 15;
    const int width = juce::jmax (0, content.getWidth() - 30);
    // The 80-pixel block is centred vertically: with a content height of 200 it starts 60 below
    // the content's top.
    const int y1 = content.getY() + (content.getHeight() - block) / 2;

    const int descriptionH = juce::jmin ((int) dialogSection.getProperty (IDs::descriptionLabelHeight), block);
    descriptionLabel.setBounds (x1, y1, width, descriptionH);

    // Every height is capped so the pair stays inside the block: with a style height of 40 and a
    // margin of 10, the editor row starts 50 into the block and is at most 30 high.
    const int gap = juce::jmin (block - descriptionH, margin);
    const int y2 = y1 + descriptionH + gap;
    const int editorH = juce::jmin ((int) dialogSection.getProperty (IDs::textEditorHeight), block - descriptionH - gap);
    const int labelW = juce::jmin (width, 50);
    nameLabel.setBounds (x1, y2, labelW, editorH);
    textEditor.setBounds (x1 + labelW, y2, width - labelW, editorH);
}
