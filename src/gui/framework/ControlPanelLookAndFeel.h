#pragma once

#include "gui/framework/CustomLookAndFeel.h"

// Sliders of the control panels: pill-shaped linear sliders with round thumbs, ring-shaped
// rotary knobs with a value arc, the value drawn inside sliders without a text box, and the
// slider/text-box layout from the style. Recolours combo boxes, buttons and toggles for the
// control-panel background.
class ControlPanelLookAndFeel : public CustomLookAndFeel
{
public:
    ControlPanelLookAndFeel();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    void drawValueText (juce::Graphics&, juce::Slider&);
};
