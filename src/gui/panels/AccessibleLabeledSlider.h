#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label and its slider presented as one group: a knob or vertical slider above a 20-pixel
// label, any other slider below a label strip. The panel keeps owning both; the group is
// their parent. Message thread only.
class AccessibleLabeledSlider : public juce::Component
{
public:
    AccessibleLabeledSlider (juce::Label& label, juce::Slider& slider, const juce::String& name);

    // The group's description; also the slider's, prefixed with the group's name, so a reader
    // that lands on the slider alone still hears what it does.
    void setDescriptionText (const juce::String& text);

    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    int labelWidth = 0;  // 0 = the group's full width
    int sliderWidth = 0; // 0 = the group's full width

private:
    juce::Label& label;
    juce::Slider& slider;
    juce::String groupName;
    juce::String description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleLabeledSlider)
};

// Adds two captioned knobs to a panel: both labels centred in the label font, then the second
// knob and the first. The panel then hands each pair to an AccessibleLabeledSlider.
void addKnobPair (juce::Component& parent, juce::Label& firstLabel, juce::Label& secondLabel,
                  juce::Slider& firstKnob, juce::Slider& secondKnob);

// Centred label text in the control panels' label font.
void styleControlLabel (juce::Label& label);
