/*
 * Tests blur::DropShadow, which paints a blurred shadow of a rectangle into a Graphics context and
 * keeps a mask between calls. renderShadow draws into a fresh transparent ARGB image whose size
 * and transform follow a scale factor, always with the same third argument 5.0f. The tests check
 * falloff and colour, the effect of an offset, and which changes make the shadow render its mask
 * again.
 */
#include "platform/blur/DropShadow.h"

#include <gtest/gtest.h>

namespace
{
juce::Image renderShadow (blur::DropShadow& shadow, juce::Rectangle<float> area, float scale = 1.0f)
{
    // The image grows with the scale, so at 2.0f it is 400 x 400 and still covers the same 200 x
    // 200 logical area.
    juce::Image image (juce::Image::ARGB, (int) (200 * scale), (int) (200 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    shadow.render (g, area, 5.0f);
    return image;
}
} // namespace

TEST (DropShadow, DarkensAroundTheShapeAndFadesOut)
{
    blur::DropShadow shadow;   // black, radius 10, no offset, no spread
    const auto image = renderShadow (shadow, { 50, 50, 100, 100 });

    const auto alphaAt = [&] (int x, int y) { return (int) image.getPixelAt (x, y).getAlpha(); };

    EXPECT_GT (alphaAt (100, 100), 200);                  // under the shape
    EXPECT_GT (alphaAt (45, 100), 0);                     // just outside: soft edge
    EXPECT_LT (alphaAt (45, 100), alphaAt (55, 100));
    EXPECT_EQ (alphaAt (10, 10), 0);                      // far away: nothing
    EXPECT_NEAR (alphaAt (45, 100), alphaAt (154, 100), 3); // no offset: symmetric (pixels 50 to 149 are inside)
    EXPECT_EQ (image.getPixelAt (45, 100).getRed(), 0);   // black
}

TEST (DropShadow, OffsetMovesTheShadow)
{
    blur::DropShadow shadow (juce::Colours::black, 10, { 20, 0 });
    const auto image = renderShadow (shadow, { 50, 50, 100, 100 });
    // An offset of 20 in x moves the shadow right, so x 160 is darker than x 40 though both lie 10
    // pixels outside the shape.
    EXPECT_GT (image.getPixelAt (160, 100).getAlpha(), image.getPixelAt (40, 100).getAlpha());
}

TEST (DropShadow, ReusesItsMaskUntilShapeOrScaleChanges)
{
    blur::DropShadow shadow;
    renderShadow (shadow, { 50, 50, 100, 100 });
    renderShadow (shadow, { 50, 50, 100, 100 });
    EXPECT_EQ (shadow.getRenderCount(), 1);

    renderShadow (shadow, { 40, 50, 100, 100 });
    EXPECT_EQ (shadow.getRenderCount(), 2);

    // A new scale alone forces a new mask; pixel 180,200 at scale 2 is logical 90,100, inside the
    // shape.
    const auto scaled = renderShadow (shadow, { 40, 50, 100, 100 }, 2.0f);
    EXPECT_EQ (shadow.getRenderCount(), 3);
    EXPECT_GT (scaled.getPixelAt (180, 200).getAlpha(), 200);

    // A new radius also forces a new mask, here with shape and scale unchanged.
    shadow.setRadius (4);
    renderShadow (shadow, { 40, 50, 100, 100 }, 2.0f);
    EXPECT_EQ (shadow.getRenderCount(), 4);
}
