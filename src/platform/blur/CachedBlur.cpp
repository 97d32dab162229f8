/*
 * Caches one blurred crop of a source image and redoes the blur only when the source, the area or
 * the radius changes, or when the cache is marked dirty.
 */
#include "platform/blur/CachedBlur.h"

#include "platform/blur/BoxBlur.h"

namespace blur
{
CachedBlur::CachedBlur (int initialRadius) : radius (juce::jmax (0, initialRadius)) {}

void CachedBlur::setRadius (int newRadius)
{
    // Nothing is re-rendered here; the next render sees that radius differs from renderedRadius.
    radius = juce::jmax (0, newRadius);
}

const juce::Image& CachedBlur::render (const juce::Image& newSource)
{
    return render (newSource, newSource.getBounds());
}

const juce::Image& CachedBlur::render (const juce::Image& newSource, juce::Rectangle<int> area)
{
    area = area.getIntersection (newSource.getBounds());

    if (! newSource.isValid() || area.isEmpty())
    {
        source = {};
        result = {};
        return result;
    }

    // juce::Image equality compares shared pixel data, so a hit needs the very same pixel data.
    // Changes drawn into that image are not noticed unless dirty is set.
    if (! dirty && result.isValid() && newSource == source && area == sourceArea && radius == renderedRadius)
        return result;

    // Holding the source keeps its pixel data alive, so its identity cannot be reused by another image.
    source = newSource;
    sourceArea = area;
    renderedRadius = radius;
    dirty = false;

    result = juce::Image (newSource.getFormat(), area.getWidth(), area.getHeight(), false);
    {
        const juce::Image::BitmapData from (newSource, area.getX(), area.getY(), area.getWidth(), area.getHeight());
        juce::Image::BitmapData to (result, juce::Image::BitmapData::writeOnly);
        const auto rowBytes = (size_t) (area.getWidth() * from.pixelStride);
        for (int y = 0; y < area.getHeight(); ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), juce::jmin (rowBytes, (size_t) to.lineStride));
    }

    // With a radius of 0, blurImage leaves the copy untouched, so result is just the cropped
    // source; renderCount counts only these real renders.
    blurImage (result, radius);
    ++renderCount;
    return result;
}
} // namespace blur
