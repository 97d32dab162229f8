#pragma once

#include "gui/framework/CachedPicture.h"
#include "gui/framework/CustomLookAndFeel.h"

#include <map>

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

    // How many pictures of a track or an end bar were made (a test's figure).
    int trackPictureRenders() const noexcept { return trackPictureRenderCount; }

private:
    // The track and end bars as pictures, one set per colour, size and place between physical
    // pixels (a strip's sliders share a handful): while the loop plays, every playhead step
    // repaints several sliders, and copying their pixels is cheaper than filling three rounded
    // shapes each time.
    void drawTrackAndBars (juce::Graphics&, const juce::Slider&, juce::Colour colour, float opacity);

    // The metrics, read from the style once: a playhead step repaints several sliders, and each
    // property is a text the style stores.
    struct Metrics
    {
        float thumbHeight, thumbWidth, cornerRadius, trackWidth, trackAlpha, focusedTrackAlpha;
    };
    Metrics metrics;
    std::map<juce::int64, CachedPicture> trackPictures;
    int trackPictureRenderCount = 0;
};
