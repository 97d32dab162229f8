#pragma once

#include <juce_graphics/juce_graphics.h>

namespace blur
{
// A blurred copy of one image with one integer radius, kept until its input changes: the same
// source image (same pixel data), the same area and the same radius give back the cached result
// without blurring again. Images are compared by identity, not content: a caller that draws
// into its source image in place calls markDirty. Message thread only.
class CachedBlur
{
public:
    explicit CachedBlur (int radius);

    void setRadius (int newRadius);
    int getRadius() const noexcept { return radius; }

    // Forces the next render to blur again.
    void markDirty() noexcept { dirty = true; }

    // The blurred picture of the whole source, or of an area of it (clipped to the source); the
    // result has the size of that area and the source's pixel format. A radius below 1 gives an
    // unblurred copy; an empty area or invalid source gives a null image.
    const juce::Image& render (const juce::Image& source);
    const juce::Image& render (const juce::Image& source, juce::Rectangle<int> area);

    // How many times a render had to blur (for checks that the cache is used).
    int getRenderCount() const noexcept { return renderCount; }

private:
    int radius;
    juce::Image source;
    juce::Rectangle<int> sourceArea;
    int renderedRadius = -1;
    juce::Image result;
    bool dirty = true;
    int renderCount = 0;
};
} // namespace blur
