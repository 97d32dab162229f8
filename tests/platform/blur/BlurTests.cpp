/*
 * Tests blur::blurImage, which blurs an image in place, and blur::CachedBlur, which returns a
 * blurred copy of a source or of a clipped area of it and counts how often it really blurs. Seeded
 * noise images and a byte-for-byte row comparison support the checks. The tests cover uniform
 * images at several formats and radii, radii below one, symmetric spread with kept energy, the
 * premultiplied rule for ARGB, the rules for when the cache blurs again, area clipping, and a
 * loose timing bound.
 */
#include "platform/blur/BoxBlur.h"
#include "platform/blur/CachedBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace
{
// The same seed always gives the same image, so failures repeat; a random alpha per pixel gives
// ARGB images varied premultiplied values.
juce::Image makeNoise (juce::Image::PixelFormat format, int w, int h, int seed = 1)
{
    juce::Image image (format, w, h, true);
    juce::Random random (seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto alpha = (juce::uint8) random.nextInt (256);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                  (juce::uint8) random.nextInt (256), alpha));
        }
    return image;
}

// Compares bounds and format first, then memcmp over width times pixelStride bytes per row, so any
// padding past a row's pixels is ignored.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}
} // namespace

TEST (Blur, UniformImagesStayExactlyUniform)
{
    const juce::Image::PixelFormat formats[] = { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel };
    const juce::Colour colour (0x80402010);

    // The radii include ones larger than every image, for example 200 against 101 x 67 or 1 x 1,
    // so edge handling is tested along with the interior.
    for (auto format : formats)
        for (int radius : { 1, 3, 10, 24, 41, 200 })
            for (auto size : { juce::Point<int> { 1, 1 }, { 7, 3 }, { 101, 67 } })
            {
                juce::Image image (format, size.x, size.y, false);
                image.clear (image.getBounds(), colour);
                const auto expected = image.createCopy();
                // Exact equality means the blur's rounding must not drift on constant input for
                // any format, radius or size.
                blur::blurImage (image, radius);
                EXPECT_TRUE (samePixels (image, expected)) << format << " r" << radius << " " << size.toString();
            }
}

TEST (Blur, RadiusBelowOneIsIdentityAndSizeAndFormatAreKept)
{
    const auto original = makeNoise (juce::Image::ARGB, 33, 21);

    for (int radius : { 0, -5 })
    {
        auto image = original.createCopy();
        blur::blurImage (image, radius);
        EXPECT_TRUE (samePixels (image, original));
    }

    // A CachedBlur with radius 0 must hand back the source pixels unchanged.
    blur::CachedBlur cached (0);
    EXPECT_TRUE (samePixels (cached.render (original), original));

    cached.setRadius (24);
    // A reference into the cache; it is read only while cached is alive and before any further
    // render.
    const auto& blurred = cached.render (original);
    EXPECT_EQ (blurred.getBounds(), original.getBounds());
    EXPECT_EQ (blurred.getFormat(), original.getFormat());
    EXPECT_FALSE (samePixels (blurred, original));
}

TEST (Blur, SpreadsAPointSymmetricallyAndKeepsItsEnergy)
{
    for (int radius : { 2, 8, 24 })
    {
        // The 11 x 11 white square spans 55 to 65 around the centre pixel 60, so the image starts
        // with 121 pixels at 255.
        juce::Image image (juce::Image::SingleChannel, 121, 121, true);
        // A bright square holds enough energy to survive rounding at every radius.
        image.clear ({ 55, 55, 11, 11 }, juce::Colours::white);
        blur::blurImage (image, radius);

        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        const auto at = [&] (int x, int y) { return (int) bitmap.getPixelPointer (x, y)[0]; };

        long total = 0;
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 121; ++x)
                total += at (x, y);

        // Energy is kept within 5 percent: the total must stay near 121 x 255 = 30855, give or
        // take about 1543.
        EXPECT_NEAR ((double) total, 121.0 * 255.0, 121.0 * 255.0 * 0.05) << radius;
        // At small radii the centre of an 11-pixel square can stay full white, so only radii above
        // 5 must lower it.
        if (radius > 5)
            EXPECT_LT (at (60, 60), 255) << radius;
        EXPECT_GT (at (60 + radius, 60), 0) << radius;
        // Left and right at the same distance must match, and so must horizontal and vertical,
        // each within 2 levels.
        EXPECT_NEAR (at (60 + radius, 60), at (60 - radius, 60), 2) << radius;
        EXPECT_NEAR (at (60, 60 + radius), at (60 + radius, 60), 2) << radius;
        // The corner lies 55 pixels past the square's edge and must stay black at every radius
        // tested.
        EXPECT_EQ (at (0, 0), 0) << radius;
    }
}

TEST (Blur, PremultipliedColourNeverExceedsAlpha)
{
    for (int radius : { 3, 24 })
    {
        // Seeding with the radius gives each radius different noise.
        auto image = makeNoise (juce::Image::ARGB, 64, 48, radius);
        blur::blurImage (image, radius);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // The raw ARGB pixels are premultiplied, so a colour channel above alpha would
                // mean the blur broke that rule.
                const auto* p = reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
                ASSERT_LE (p->getRed(), p->getAlpha());
                ASSERT_LE (p->getGreen(), p->getAlpha());
                ASSERT_LE (p->getBlue(), p->getAlpha());
            }
    }
}

TEST (CachedBlur, BlursAgainOnlyWhenItsInputChanges)
{
    const auto source = makeNoise (juce::Image::ARGB, 80, 60);
    blur::CachedBlur cached (24);

    const auto first = cached.render (source);
    EXPECT_EQ (cached.getRenderCount(), 1);
    EXPECT_EQ (cached.render (source), first);                    // same pixel data, not a copy
    // An explicit area equal to the source's bounds counts as the same request as no area.
    EXPECT_EQ (cached.render (source, source.getBounds()), first);
    EXPECT_EQ (cached.getRenderCount(), 1);

    // Setting the radius it already has does not make the cache blur again.
    cached.setRadius (24);
    cached.render (source);
    EXPECT_EQ (cached.getRenderCount(), 1);

    cached.setRadius (12);
    cached.render (source);
    EXPECT_EQ (cached.getRenderCount(), 2);

    // A new area causes a blur; asking again for the same area does not.
    cached.render (source, { 10, 10, 30, 20 });
    EXPECT_EQ (cached.getRenderCount(), 3);
    cached.render (source, { 10, 10, 30, 20 });
    EXPECT_EQ (cached.getRenderCount(), 3);

    // markDirty forces a blur even when source, radius and area are unchanged.
    cached.markDirty();
    cached.render (source, { 10, 10, 30, 20 });
    EXPECT_EQ (cached.getRenderCount(), 4);

    const auto copy = source.createCopy();                        // equal content, new image
    // The cache keys on which image it is given, not on its content, so an equal copy still counts
    // as a change.
    cached.render (copy, { 10, 10, 30, 20 });
    EXPECT_EQ (cached.getRenderCount(), 5);
}

TEST (CachedBlur, AreasAreClippedToTheSource)
{
    juce::Image source (juce::Image::ARGB, 40, 30, true);
    // Columns 0 to 19 stay transparent and columns 20 to 39 are red.
    source.clear ({ 20, 0, 20, 30 }, juce::Colours::red);
    blur::CachedBlur cached (0);

    // The area 30,20 50x50 is clipped to 30..39 by 20..29, a 10 x 10 result whose pixel 0,0 is
    // source pixel 30,20, inside the red half.
    const auto part = cached.render (source, { 30, 20, 50, 50 });
    EXPECT_EQ (part.getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
    EXPECT_EQ (part.getPixelAt (0, 0), juce::Colours::red);

    // An area wholly outside the source, or a null source, gives a null image.
    EXPECT_TRUE (cached.render (source, { 100, 100, 10, 10 }).isNull());
    EXPECT_TRUE (cached.render (juce::Image()).isNull());

    cached.setRadius (6);
    const auto blurred = cached.render (source, { 10, 0, 20, 30 });
    EXPECT_EQ (blurred.getWidth(), 20);
    // The area spans x 10 to 29; its left column sits 10 pixels into the transparent half and its
    // right column in the red half, so after a radius 6 blur the left stays less opaque.
    EXPECT_LT (blurred.getPixelAt (0, 15).getAlpha(), blurred.getPixelAt (19, 15).getAlpha());
}

TEST (BlurSpeed, WideBlurOfAnEditorSizedImageTakesMilliseconds)
{
    const auto source = makeNoise (juce::Image::ARGB, 800, 640);
    std::vector<double> times;

    for (int run = 0; run < 7; ++run)
    {
        auto image = source.createCopy();
        // Processor time, so that other work on a busy build machine does not count.
        const auto start = std::clock();
        blur::blurImage (image, 24);
        times.push_back (1000.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC);
    }

    // After sorting seven runs, times[3] is the median, which drops a slow outlier at either end.
    std::sort (times.begin(), times.end());
    std::cout << "radius-24 blur of 800 x 640: median " << times[3] << " ms" << std::endl;
    // Loose: a few milliseconds on a quiet machine; a busy one shares caches and cores.
    EXPECT_LT (times[3], 60.0);
}
