/*
 * Computes the rectangle the knob row takes inside a panel from the panel size and the "Controls"
 * style metrics; every metric below zero counts as zero.
 */
#include "gui/panels/ControlRowLayout.h"

#include "music/StyleIdentifiers.h"

juce::Rectangle<int> getControlRow (int panelWidth, int panelHeight, const juce::ValueTree& controls)
{
    const auto metric = [&controls] (const juce::Identifier& key) { return juce::jmax (0, (int) controls.getProperty (key)); };
    const auto w = juce::jmax (0, panelWidth), h = juce::jmax (0, panelHeight);

    juce::Rectangle<int> area (0, 0, w, h);
    const auto top = takeTop (area, metric (IDs::controlsTopMargin)).getHeight();
    area.removeFromBottom (metric (IDs::controlsBottomMargin));
    const auto rowHeight = juce::jmin (metric (IDs::knobsRowHeight), area.getHeight());

    const auto left = juce::jmin (metric (IDs::controlsLeftMargin), w);
    const auto right = juce::jmin (metric (IDs::controlsRightMargin), w - left);
    const auto total = metric (IDs::controlsTotalWidth);
    // The row is centred in the space left after the left margin. Example: w 400, left 20, right
    // 20, total 300 gives x0 = 20 + (380 - 320) / 2 = 50 and width 300. With w 200, x0 becomes
    // -50, x is clamped to 20 and width to 180 - 20 = 160.
    const auto x0 = left + ((w - left) - (right + total)) / 2;

    // A panel narrower than the row keeps the row between its margins.
    const auto x = juce::jmax (x0, left);
    const auto width = juce::jmax (0, juce::jmin (x0 + total, w - right) - x);
    return { x, top, width, rowHeight };
}
