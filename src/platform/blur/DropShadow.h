#pragma once

#include <juce_graphics/juce_graphics.h>

namespace blur
{
// A soft shadow cast by a path: the path's shape, grown by `spread` (negative counts as 0),
// moved by `offset`, blurred by `radius` and filled with `colour`, drawn under whatever is
// painted next. The blurred mask is kept and reused while the path, the radius, the spread and
// the device scale stay the same.
// Message thread only.
class DropShadow
{
public:
    explicit DropShadow (juce::Colour colour = juce::Colours::black, int radius = 10,
                         juce::Point<int> offset = {}, int spread = 0);

    void render (juce::Graphics& g, const juce::Path& path);

    // Shadow of a rounded rectangle, the usual shape of a dialog.
    void render (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

    void setColour (juce::Colour newColour) noexcept { colour = newColour; }
    void setRadius (int newRadius) noexcept { radius = juce::jmax (0, newRadius); }
    void setOffset (juce::Point<int> newOffset) noexcept { offset = newOffset; }
    void setSpread (int newSpread) noexcept { spread = newSpread; }

    // How many times a render had to build the blurred mask (for checks that the cache is used).
    int getRenderCount() const noexcept { return renderCount; }

private:
    juce::Colour colour;
    int radius;
    juce::Point<int> offset;
    int spread;

    juce::Path cachedPath;
    float cachedScale = 0.0f;
    int cachedRadius = -1, cachedSpread = 0;
    juce::Image mask;                 // single channel, at device resolution
    juce::Point<float> maskOrigin;    // top-left of the mask in path coordinates, before the offset
    int renderCount = 0;
};
} // namespace blur
