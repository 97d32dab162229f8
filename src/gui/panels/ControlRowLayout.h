#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

// The row both control panels place their knobs in: below the top margin, above the bottom
// margin, at most "knobsRowHeight" high and "controlsTotalWidth" wide, centred between the side
// margins of the "Controls" style section. Never wider than the space between the margins, and
// never of negative size.
juce::Rectangle<int> getControlRow (int panelWidth, int panelHeight, const juce::ValueTree& controlsStyle);

// Takes a strip of at most `width` pixels off the left of `area`.
inline juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int width)
{
    return area.removeFromLeft (juce::jmax (0, width));
}

// Takes a strip of at most `height` pixels off the top of `area`.
inline juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int height)
{
    return area.removeFromTop (juce::jmax (0, height));
}
