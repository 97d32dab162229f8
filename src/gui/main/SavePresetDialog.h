#pragma once

#include "gui/framework/Dialog.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Asks for the name of a user preset. "OK" is enabled only while the trimmed name can be used;
// for a name the storage would refuse, the reason replaces the prompt.
class SavePresetDialog : public Dialog
{
public:
    SavePresetDialog (const juce::String& title, const juce::String& initialName,
                      juce::AudioProcessorValueTreeState& state);

    void resized() override;

    juce::String getTrimmedName() const { return nameEditor.getText().trim(); }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    const juce::Label& getDescriptionLabel() const noexcept { return descriptionLabel; }

    static inline const juce::String prompt { "Please choose a name for your preset" };

private:
    void nameChanged();

    juce::TextEditor nameEditor;
    juce::Label descriptionLabel { "Preset Name", prompt };
    juce::AudioProcessorValueTreeState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialog)
};

// Whether a trimmed name can be stored as a user preset: the storage's own check, and no "*",
// which marks unsaved changes and is cut off when a preset is loaded.
juce::Result checkUserPresetName (const juce::String& trimmedName);

// The name the save dialog proposes for the shown preset text: up to its first "*", trimmed.
juce::String proposeUserPresetName (const juce::String& shownText);
