/*
 * Builds recoloured SVG icons and scales colours towards black or white, keeping alpha, for the
 * panels' button images and key shades.
 */
#include "gui/panels/IconDrawables.h"

std::unique_ptr<juce::Drawable> makeRecolouredIcon (const void* svgData, int svgSize, juce::Colour replaced,
                                                    juce::Colour replacement)
{
    // A negative size becomes zero so the cast to size_t cannot wrap to a huge length.
    auto drawable = juce::Drawable::createFromImageData (svgData, (size_t) juce::jmax (0, svgSize));
    if (drawable != nullptr)
        drawable->replaceColour (replaced, replacement);
    return drawable;
}

namespace
{
juce::uint8 scaled (juce::uint8 channel, float factor)
{
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) channel * factor));
}
} // namespace

juce::Colour darkenedBy (juce::Colour colour, float amount)
{
    // Negative amounts act as zero, leaving the colour unchanged. For example, amount 1 gives
    // factor 0.5, so red 200 becomes 100.
    const auto factor = 1.0f / (1.0f + juce::jmax (0.0f, amount));
    return juce::Colour (scaled (colour.getRed(), factor), scaled (colour.getGreen(), factor),
                         scaled (colour.getBlue(), factor), colour.getAlpha());
}

juce::Colour brightenedBy (juce::Colour colour, float amount)
{
    const auto factor = 1.0f / (1.0f + juce::jmax (0.0f, amount));
    // The distance to 255 is scaled instead of the channel. For example, with amount 1 a channel
    // of 55 is 200 from white, halved to 100, giving 155.
    const auto lift = [factor] (juce::uint8 c) { return (juce::uint8) (255 - scaled ((juce::uint8) (255 - c), factor)); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}
