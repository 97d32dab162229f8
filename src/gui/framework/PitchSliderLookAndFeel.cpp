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

void PitchSliderLookAndFeel::drawTrackAndBars (juce::Graphics& g, const juce::Slider& slider, juce::Colour colour, float opacity)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto thumbHeight = metrics.thumbHeight;
    const auto cornerRadius = metrics.cornerRadius;
    const auto trackWidth = juce::jmin (w / 4.0f, metrics.trackWidth);

    // Three pictures, each no larger than its shape: most of a slider is empty, and copying
    // empty pixels costs as much as copying the shapes'.
    const juce::Rectangle<float> shapes[] = { { 0.0f, 0.0f, w, thumbHeight },
                                              { w / 2.0f - trackWidth / 2.0f, thumbHeight, trackWidth, h - 2.0f * thumbHeight },
                                              { 0.0f, h - thumbHeight, w, thumbHeight } };
    if (trackPictures.size() > 48) // colours come and go with harmonies and schemes
        trackPictures.clear();
    g.setOpacity (opacity);
    for (int piece = 0; piece < 3; ++piece)
    {
        const auto shape = shapes[piece];
        const auto area = shape.getSmallestIntegerContainer();
        if (area.isEmpty())
            continue;
        const auto offset = CachedPicture::subPixelOffset (slider, area.getPosition(), scale);
        // Sliders at different fractions of a pixel get pictures of their own, so neighbours do
        // not make each other's again; CachedPicture checks the rest (size, scale, place).
        auto key = (juce::uint64) colour.getARGB();
        for (const auto value : { piece, slider.getWidth(), slider.getHeight(), juce::roundToInt (offset.x * 64.0f),
                                  juce::roundToInt (offset.y * 64.0f) })
            key = key * 131 + (juce::uint64) value;
        auto& picture = trackPictures[(juce::int64) key];
        const auto rendersBefore = picture.renderCount;
        const auto radius = piece == 1 ? trackWidth / 2.0f : cornerRadius;
        picture.draw (g, &slider, area, (juce::int64) key, false,
                      [colour, radius, local = shape - area.getPosition().toFloat()] (juce::Graphics& p)
                      {
                          p.setColour (colour);
                          p.fillRoundedRectangle (local, radius);
                      });
        trackPictureRenderCount += picture.renderCount - rendersBefore;
    }
}

void PitchSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                               juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto thumbHeight = metrics.thumbHeight;
    const auto cornerRadius = metrics.cornerRadius;

    const auto* pitchSlider = dynamic_cast<const DivisionPitchSlider*> (&slider);
    const auto focused = pitchSlider != nullptr && pitchSlider->isFocusedByTabKey();
    // A division without a note is drawn faded. Its colours are faded directly rather than
    // through a transparency layer (a layer per slider per repaint costs more than the slider);
    // the track is kept from under the thumb so the two do not add up where they overlap.
    const auto dimming = pitchSlider != nullptr ? juce::jlimit (0.0f, 1.0f, pitchSlider->dimming) : 1.0f;
    const auto alpha = focused ? metrics.focusedTrackAlpha : metrics.trackAlpha;

    const auto thumbWidth = juce::jmin (w, metrics.thumbWidth);
    const auto thumb = juce::Rectangle<float> (w / 2.0f - thumbWidth / 2.0f, sliderPos - thumbHeight / 2.0f, thumbWidth, thumbHeight);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    const auto faded = dimming < 1.0f;
    if (faded)
    {
        g.saveState();
        juce::Path outsideThumb;
        outsideThumb.addRectangle (slider.getLocalBounds().toFloat().expanded (1.0f));
        outsideThumb.addRoundedRectangle (thumb, cornerRadius);
        outsideThumb.setUsingNonZeroWinding (false);
        g.reduceClipRegion (outsideThumb);
    }
    drawTrackAndBars (g, slider, withOpacity (slider.findColour (juce::Slider::trackColourId), alpha), dimming);
    if (faded)
        g.restoreState();

    g.setColour (faded ? thumbColour.withMultipliedAlpha (dimming) : thumbColour);
    g.fillRoundedRectangle (thumb, cornerRadius);
}
