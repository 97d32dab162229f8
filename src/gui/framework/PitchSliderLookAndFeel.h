#pragma once

#include "gui/framework/CustomLookAndFeel.h"

// The grid editor's vertical per-division pitch sliders: a thin translucent track between two
// rounded end bars and a rounded thumb, sized from the style's "PitchSlider" section as it is
// when the look-and-feel is made (a new look rebuilds the window and with it this).
class PitchSliderLookAndFeel : public CustomLookAndFeel
{
public:
    PitchSliderLookAndFeel();
    ~PitchSliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

private:
    // The metrics, read from the style once: a playhead step repaints several sliders, and each
    // property is a text the style stores.
    struct Metrics
    {
        float thumbHeight, thumbWidth, cornerRadius, trackWidth, trackAlpha, focusedTrackAlpha;
    };
    Metrics metrics;
};
