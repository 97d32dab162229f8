#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// An embedded SVG icon with one pure colour (black or white) replaced; null when the data does
// not parse.
std::unique_ptr<juce::Drawable> makeRecolouredIcon (const void* svgData, int svgSize, juce::Colour replaced,
                                                    juce::Colour replacement);

// Red, green and blue times 1 / (1 + amount); alpha kept.
juce::Colour darkenedBy (juce::Colour colour, float amount);

// Each of red, green and blue moved towards 255: 255 - (255 - c) / (1 + amount); alpha kept.
juce::Colour brightenedBy (juce::Colour colour, float amount);
