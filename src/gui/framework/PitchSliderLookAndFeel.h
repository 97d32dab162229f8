#pragma once

#include "gui/framework/CustomLookAndFeel.h"

// The grid editor's vertical per-division pitch sliders: a thin translucent track between two
// rounded end bars and a rounded thumb, sized from the style's "PitchSlider" section.
class PitchSliderLookAndFeel : public CustomLookAndFeel
{
public:
    PitchSliderLookAndFeel();
    ~PitchSliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

private:
    juce::ValueTree pitchSliderSection;
};
