#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Where a cached glow picture goes: at its own pixel size for the scale it was rendered at, its
// corner on a whole physical pixel. Drawn that way the software renderer copies it; stretched
// by a fraction of a pixel it would resample every pixel at every playhead step. The shift is
// below half a physical pixel, invisible in a blurred glow.
inline juce::AffineTransform glowPlacement (juce::Point<float> topLeft, float pictureScale)
{
    if (! (pictureScale > 0.0f))
        pictureScale = 1.0f;
    return juce::AffineTransform::scale (1.0f / pictureScale)
        .translated (std::round (topLeft.x * pictureScale) / pictureScale, std::round (topLeft.y * pictureScale) / pictureScale);
}
