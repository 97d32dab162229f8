#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Turns a slider into a plain text field: no track or thumb, only its text box with a rounded
// outline and transparent backgrounds. The main window sets the two metrics right after
// building it, from the style's "LookAndFeel" section.
class TextInputSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    float cornerSize = 1.0f;
    float outlineThickness = 6.0f;
};
