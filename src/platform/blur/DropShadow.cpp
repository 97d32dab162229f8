/*
 * Draws a soft shadow of a path beneath whatever is painted next. The path is filled into a
 * single-channel mask at the device's pixel scale, with a margin on every side; it is thickened by
 * a stroke when spread is positive, then blurred in place. The mask is rebuilt only when the path,
 * scale, radius or spread changes. Colour and offset are applied on each draw, so changing them
 * never forces a rebuild.
 */
#include "platform/blur/DropShadow.h"

#include "platform/blur/BoxBlur.h"

namespace blur
{
// The radius is clamped to 0 here, as in setRadius. The spread is stored as given, and a negative
// spread is ignored when the mask is built.
DropShadow::DropShadow (juce::Colour c, int r, juce::Point<int> o, int s)
    : colour (c), radius (juce::jmax (0, r)), offset (o), spread (s)
{
}

void DropShadow::render (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    juce::Path path;
    path.addRoundedRectangle (area, cornerSize);
    render (g, path);
}

void DropShadow::render (juce::Graphics& g, const juce::Path& path)
{
    if (path.isEmpty() || colour.isTransparent())
        return;

    // The 0.01 floor keeps the 1 / scale factor used when drawing the mask finite.
    const auto scale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());

    // Colour and offset are left out of this check because they only affect how the finished mask
    // is drawn.
    if (mask.isNull() || scale != cachedScale || radius != cachedRadius || spread != cachedSpread || ! (path == cachedPath))
    {
        cachedPath = path;
        cachedScale = scale;
        cachedRadius = radius;
        cachedSpread = spread;

        // Room for the blur to fade out on every side.
        const auto margin = (float) (2 * radius + juce::jmax (0, spread) + 2);
        // Example: with radius 10 and spread 4 the margin is 26, so path bounds of 100x50 become a
        // 152x102 area, which is a 304x204 mask at scale 2.
        const auto area = path.getBounds().expanded (margin);
        maskOrigin = area.getPosition();

        // The floor of 1 keeps a tiny or degenerate path from producing an empty image.
        const auto width = juce::jmax (1, juce::roundToInt (area.getWidth() * scale));
        const auto height = juce::jmax (1, juce::roundToInt (area.getHeight() * scale));
        mask = juce::Image (juce::Image::SingleChannel, width, height, true);
        {
            juce::Graphics maskGraphics (mask);
            // Translating first and scaling second puts maskOrigin at mask pixel (0,0) and makes
            // one path unit span `scale` pixels.
            maskGraphics.addTransform (juce::AffineTransform::translation (-maskOrigin.x, -maskOrigin.y).scaled (scale));
            maskGraphics.setColour (juce::Colours::white);
            maskGraphics.fillPath (path);
            if (spread > 0)
                maskGraphics.strokePath (path, juce::PathStrokeType ((float) (2 * spread)));
        }
        // The radius is converted to device pixels to match the mask; for example, 10 at scale 1.5
        // blurs by 15 pixels.
        blurImage (mask, juce::roundToInt ((float) radius * scale));
        ++renderCount;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (colour);
    // The true flag makes the single-channel mask act as alpha for the current colour. The
    // transform shrinks the mask back to path units and places it at maskOrigin plus the offset.
    g.drawImageTransformed (mask,
                            juce::AffineTransform::scale (1.0f / scale)
                                .translated (maskOrigin.x + (float) offset.x, maskOrigin.y + (float) offset.y),
                            true);
}
} // namespace blur
