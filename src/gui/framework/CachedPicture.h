#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// A picture whose pixels cost (a gradient filling a window, a grid of rounded cells) rendered
// once per size, pixel scale and look, then copied: a background repaints under every small
// change above it, and copying is many times cheaper than drawing it again. Message thread only.
class CachedPicture
{
public:
    // Draws the picture of `area` (in the context's coordinates). `render` paints it, in the
    // area's own coordinates, only when the area, the context's pixel scale, the area's place
    // between physical pixels or `look` (anything else the picture depends on, e.g. a hash of its
    // colours) differ from the cached one's.
    //
    // `owner`, the component painting, tells where the area lies on the window's physical pixel
    // grid: the picture is rendered with the same fraction of a pixel before its edge, so copying
    // it gives the pixels a direct paint would (at a scale like 1.5 a component's edge can fall
    // inside a pixel; a picture moved by that fraction would be resampled and blurred).
    template <typename Render>
    void draw (juce::Graphics& g, const juce::Component* owner, juce::Rectangle<int> area, juce::int64 look, bool opaque,
               Render&& render)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto offset = owner != nullptr ? subPixelOffset (*owner, area.getPosition(), scale) : juce::Point<float>();
        // An edge inside a pixel leaves that pixel partly to what lies beneath.
        const auto pictureOpaque = opaque && offset.isOrigin();
        if (! image.isValid() || scale != imageScale || area != imageArea || look != imageLook || offset != imageOffset)
        {
            // Cleared even when opaque: the renderer blends each fill into what the pixels held
            // (even an opaque colour is mixed in with a weight of zero), and a render may leave a
            // pixel partly or wholly uncovered, so the heap's old bytes would reach the picture
            // and what reads it, such as a blurred backdrop. One pass over memory per render;
            // the copies, the cache's point, cost the same.
            image = juce::Image (pictureOpaque ? juce::Image::RGB : juce::Image::ARGB,
                                 juce::jmax (1, (int) std::ceil ((float) area.getWidth() * scale + offset.x - 0.001f)),
                                 juce::jmax (1, (int) std::ceil ((float) area.getHeight() * scale + offset.y - 0.001f)), true);
            juce::Graphics picture (image);
            picture.addTransform (juce::AffineTransform::scale (scale).translated (offset));
            render (picture);
            imageScale = scale;
            imageArea = area;
            imageLook = look;
            imageOffset = offset;
            ++renderCount;
        }

        // Back to logical units: with the context's own scale this is a plain copy of pixels.
        g.drawImageTransformed (image, juce::AffineTransform::translation (-imageOffset)
                                           .scaled (1.0f / imageScale)
                                           .translated ((float) area.getX(), (float) area.getY()));
    }

    template <typename Render>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::int64 look, bool opaque, Render&& render)
    {
        draw (g, nullptr, area, look, opaque, std::forward<Render> (render));
    }

    void clear() { image = {}; }

    int renderCount = 0; // how often the picture was made (a test's and the bench's figure)

    // Where `point` of `component` falls between the physical pixels of its window, in physical
    // pixels from the pixel's left and top edges ([0, 1) each, zero when it lies on an edge).
    static juce::Point<float> subPixelOffset (const juce::Component& component, juce::Point<int> point, float physicalScale)
    {
        const auto* top = component.getTopLevelComponent();
        const auto origin = top->getLocalPoint (&component, point.toFloat());
        const auto unit = top->getLocalPoint (&component, point.toFloat() + juce::Point<float> (1.0f, 0.0f)) - origin;
        const auto componentScale = unit.getDistanceFromOrigin();
        if (! (componentScale > 0.0f))
            return {};
        const auto physical = origin * (physicalScale / componentScale);
        const auto fraction = [] (float v)
        {
            const auto f = v - std::floor (v);
            return f < 1.0f / 64.0f || f > 1.0f - 1.0f / 64.0f ? 0.0f : f;
        };
        return { fraction (physical.x), fraction (physical.y) };
    }

private:
    juce::Image image;
    float imageScale = 0.0f;
    juce::Rectangle<int> imageArea;
    juce::int64 imageLook = 0;
    juce::Point<float> imageOffset;
};
