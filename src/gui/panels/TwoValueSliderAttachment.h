#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// Binds the two thumbs of a two-value slider to two parameters. A drag writes the dragged
// thumb's parameter inside one host gesture; the other thumb, which the slider may push along,
// is written as a complete gesture of its own and only when its value changed. Host changes
// move the thumbs without notifying the slider back. Message thread only; declare it after its
// slider so it dies first.
class TwoValueSliderAttachment
{
public:
    TwoValueSliderAttachment (const juce::AudioProcessorValueTreeState& state, const juce::String& minParameterId,
                              const juce::String& maxParameterId, juce::Slider& slider);

    // Lets both thumbs show the parameters' values again (after a panel rebuilt the slider).
    void sendInitialUpdate();

    // Runs first on every value change of the slider (the keyboard range keeps its span here).
    std::function<void()> onSliderValueChange;
    // Runs after a parameter change (host, automation, state load) moved a thumb.
    std::function<void()> onParameterValueChange;

private:
    void thumbsMoved();
    void parameterMovedThumb();

    juce::Slider& slider;
    std::unique_ptr<juce::ParameterAttachment> minAttachment;
    std::unique_ptr<juce::ParameterAttachment> maxAttachment;
    int activeThumb = 0; // 0 none, 1 minimum, 2 maximum: the thumb whose gesture is open

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueSliderAttachment)
};
