#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture whose pixels cost (a gradient filling a window) rendered once per size, pixel scale
// and look, then copied: a background repaints under every small change above it, and copying
// is many times cheaper than filling a gradient again. Message thread only.
class CachedPicture
{
public:
    // Draws the picture of `area` (in the context's coordinates). `render` paints it, in the
    // area's own coordinates, only when the area, the context's pixel scale or `look` (anything
    // else the picture depends on, e.g. a hash of its colours) differ from the cached one's.
    template <typename Render>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::int64 look, bool opaque, Render&& render)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        if (! image.isValid() || scale != imageScale || area != imageArea || look != imageLook)
        {
            image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB,
                                 juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)),
                                 juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), ! opaque);
            juce::Graphics picture (image);
            picture.addTransform (juce::AffineTransform::scale (scale));
            render (picture);
            imageScale = scale;
            imageArea = area;
            imageLook = look;
            ++renderCount;
        }

        // Back to logical units: with the context's own scale this is a plain copy of pixels.
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / imageScale)
                                           .translated ((float) area.getX(), (float) area.getY()));
    }

    void clear() { image = {}; }

    int renderCount = 0; // how often the picture was made (a test's and the bench's figure)

private:
    juce::Image image;
    float imageScale = 0.0f;
    juce::Rectangle<int> imageArea;
    juce::int64 imageLook = 0;
};
