/*
 * Implements a two-way switch whose upper and lower halves each carry a text. A press picks the
 * half it lands in, reports it through onChange and repaints. Paint fills the picked half with the
 * highlight colour and outlines the other on the background, with the texts in inverted colours.
 * The status message follows the picked half.
 */
#include "RoundedToggle.h"

#include "Style.h"
#include "UIFonts.h"
#include "processor/APVTS.h"

RoundedToggle::RoundedToggle (APVTS& s, const juce::String& top, const juce::String& bottom)
    : state (s), topText (top), bottomText (bottom), style (Style::getInstance()), fonts (UIFonts::getInstance())
{
}

juce::String RoundedToggle::getStatusMessage() const
{
    return topSelected ? topStatusMessage : bottomStatusMessage;
}

void RoundedToggle::mouseDown (const juce::MouseEvent& e)
{
    // Integer halving sets the split: with a height of 21 it is at 10, so a press at y 10.4 rounds
    // to 10 and picks the lower half.
    topSelected = juce::roundToInt (e.position.y) < getHeight() / 2;
    if (onChange)
        onChange (topSelected);
    repaint();
}

void RoundedToggle::paint (juce::Graphics& g)
{
    const auto cs = (float) (double) style->tree.getProperty ("toggleCornerSize");
    const auto m = (float) (double) style->tree.getProperty ("toggleMargin");

    const juce::Rectangle<float> inner (m, m, juce::jmax (0.0f, (float) getWidth() - 2 * m),
                                        juce::jmax (0.0f, (float) getHeight() - 2 * m));
    const auto half = inner.getHeight() / 2;
    // The halves share the margin-inset area; only the upper rounds its top corners and only the
    // lower its bottom ones, so together they form one pill.
    const juce::Rectangle<float> upper (m, m, inner.getWidth(), half);
    const juce::Rectangle<float> lower (m, m + half, inner.getWidth(), inner.getHeight() - half);

    juce::Path upperPath, lowerPath;
    upperPath.addRoundedRectangle (upper.getX(), upper.getY(), upper.getWidth(), upper.getHeight(), cs, cs, true, true, false, false);
    lowerPath.addRoundedRectangle (lower.getX(), lower.getY(), lower.getWidth(), lower.getHeight(), cs, cs, false, false, true, true);

    const auto hl = Style::getStateColour (state, "highlightedBackgroundColour");
    const auto bg = style->getColour ("mainBackgroundColour");

    auto& selectedPath = topSelected ? upperPath : lowerPath;
    auto& otherPath = topSelected ? lowerPath : upperPath;

    g.setColour (hl);
    g.fillPath (selectedPath);
    // The unpicked half is filled with the background and then stroked with the highlight so its
    // outline still shows.
    g.setColour (bg);
    g.fillPath (otherPath);
    g.setColour (hl);
    g.strokePath (otherPath, juce::PathStrokeType (1.0f));

    g.setFont (fonts->labelFont);
    g.setColour (topSelected ? bg : hl);
    g.drawText (topText, upper, juce::Justification::centred, true);
    g.setColour (topSelected ? hl : bg);
    g.drawText (bottomText, lower, juce::Justification::centred, true);
}
