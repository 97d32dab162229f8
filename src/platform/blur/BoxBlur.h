#pragma once

#include <juce_graphics/juce_graphics.h>

namespace blur
{
// Blurs an image in place with an approximation of a Gaussian whose visible reach is about
// `radius` pixels: three box passes per direction, edges extended. Works on ARGB
// (premultiplied), RGB and single-channel images; a uniform image stays exactly uniform and a
// radius below 1 leaves the image untouched. Large radii run on a downscaled copy.
void blurImage (juce::Image& image, int radius);
} // namespace blur
