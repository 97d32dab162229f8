#pragma once

#include <juce_graphics/juce_graphics.h>

// A colour with its alpha replaced by a style opacity: 0 to 1 maps to 0 to 255 to the nearest
// integer; values outside the range (or not numbers) clamp.
inline juce::Colour withOpacity (juce::Colour colour, double opacity)
{
    const auto alpha = opacity > 0.0 ? (opacity < 1.0 ? juce::roundToInt (opacity * 255.0) : 255) : 0;
    return colour.withAlpha ((juce::uint8) alpha);
}
