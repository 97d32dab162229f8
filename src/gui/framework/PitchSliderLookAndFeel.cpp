#include "gui/framework/PitchSliderLookAndFeel.h"

#include "gui/framework/ColourAlpha.h"
#include "gui/framework/DivisionPitchSlider.h"
#include "gui/framework/Style.h"
#include "music/StyleIdentifiers.h"

PitchSliderLookAndFeel::PitchSliderLookAndFeel()
{
    const auto section = style->tree.getChildWithName (IDs::PitchSlider);
    const auto metric = [&section] (const juce::Identifier& key, float fallback)
    {
        return (float) section.getProperty (key, fallback);
    };
    metrics = { metric (IDs::thumbHeight, 8.0f),  metric (IDs::thumbWidth, 24.0f),     metric (IDs::thumbCornerRadius, 4.0f),
                metric (IDs::trackWidth, 6.0f),   metric (IDs::trackAlpha, 0.4f), metric (IDs::focusedTrackAlpha, 0.7f) };
}

PitchSliderLookAndFeel::~PitchSliderLookAndFeel() = default;

void PitchSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                               juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    const auto thumbHeight = metrics.thumbHeight;
    const auto cornerRadius = metrics.cornerRadius;

    const auto* pitchSlider = dynamic_cast<const DivisionPitchSlider*> (&slider);
    const auto focused = pitchSlider != nullptr && pitchSlider->isFocusedByTabKey();
    const auto alpha = focused ? metrics.focusedTrackAlpha : metrics.trackAlpha;
    g.setColour (withOpacity (slider.findColour (juce::Slider::trackColourId), alpha));

    const auto trackWidth = juce::jmin (w / 4.0f, metrics.trackWidth);
    g.fillRoundedRectangle (w / 2.0f - trackWidth / 2.0f, thumbHeight, trackWidth, h - 2.0f * thumbHeight, trackWidth / 2.0f);

    g.fillRoundedRectangle (0.0f, 0.0f, w, thumbHeight, cornerRadius);
    g.fillRoundedRectangle (0.0f, h - thumbHeight, w, thumbHeight, cornerRadius);

    const auto thumbWidth = juce::jmin (w, metrics.thumbWidth);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRoundedRectangle (w / 2.0f - thumbWidth / 2.0f, sliderPos - thumbHeight / 2.0f, thumbWidth, thumbHeight, cornerRadius);
}
