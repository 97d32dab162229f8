#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Text button without a background whose text changes colour while the mouse is over it; used
// in the dialogs' tab bars and link lists. Its colours come from the instance's colour scheme
// at construction (screens are rebuilt after a scheme change).
class HoverTextButton : public juce::TextButton
{
public:
    HoverTextButton (const juce::AudioProcessorValueTreeState& state, const juce::String& buttonName,
                     const juce::String& tooltip);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    const juce::AudioProcessorValueTreeState& state;
    juce::Colour offColour;
    juce::Colour hoverColour;
};
