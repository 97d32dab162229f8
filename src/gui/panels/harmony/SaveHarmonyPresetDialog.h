#pragma once

#include "gui/framework/Dialog.h"

// Asks for the name of a harmony preset. "Save" is enabled only while the trimmed name may name
// a preset file; a refused name shows the reason in place of the prompt. Message thread only.
class SaveHarmonyPresetDialog : public Dialog
{
public:
    explicit SaveHarmonyPresetDialog (const juce::String& initialName);

    void resized() override;

    juce::TextEditor& getTextEditor() noexcept { return textEditor; }
    juce::String getPresetName() const { return textEditor.getText().trim(); }
    juce::String getPrompt() const { return descriptionLabel.getText(); }

    static inline const juce::String prompt { "Enter a name for your harmony preset" };

private:
    void nameChanged();

    juce::TextEditor textEditor;
    juce::Label descriptionLabel;
    juce::Label nameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveHarmonyPresetDialog)
};
