#pragma once

#include "gui/framework/Dialog.h"

// Asks for a clave as groups of 2 and 3 pulses that must fill the cycle of `requiredLength`
// divisions, exactly or by repetition. While the user types, the result line says whether it
// fits, how much remains or by how much it is over; OK is enabled only when it fits. Accepting
// is the owner's onButton1Clicked, which reads `pattern`. Message thread.
class CustomClaveDialog : public Dialog
{
public:
    explicit CustomClaveDialog (int requiredLength);

    void resized() override;

    // The clave to store: the typed digits ("3322222"), or "(332)x2" when the groups fill the
    // cycle a whole number of times more than once; empty while the input does not fit.
    const juce::String& getPattern() const noexcept { return pattern; }
    int getRequiredLength() const noexcept { return requiredLength; }

    // The divisions changed while the dialog was open, so the typed clave was checked against a
    // stale length: the dialog now asks for the new length, says that it changed, and checks the
    // text again. Nothing is accepted until the user confirms once more.
    void lengthChanged (int newLength);

    static constexpr int maxInputLength = 64;
    static constexpr int width = 340;

    juce::TextEditor& getPatternEditor() noexcept { return patternEditor; }
    juce::Label& getResultLabel() noexcept { return resultLabel; }

private:
    void validate();

    int requiredLength = 0;
    juce::String pattern;
    juce::Label descriptionLabel;
    juce::TextEditor patternEditor;
    juce::Label resultLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomClaveDialog)
};
