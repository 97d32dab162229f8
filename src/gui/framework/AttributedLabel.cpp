/*
 * Paints attributedText as a wrapped text layout inside the label's border, and falls back to the
 * look-and-feel's ordinary label drawing when that text is empty.
 */
#include "AttributedLabel.h"

void AttributedLabel::paint (juce::Graphics& g)
{
    // With no rich text, the plain Label text, font and colours are drawn instead.
    if (attributedText.getText().isEmpty())
    {
        getLookAndFeel().drawLabel (g, *this);
        return;
    }

    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;

    juce::TextLayout layout;
    layout.createLayout (attributedText, (float) area.getWidth());
    const auto layoutHeight = layout.getHeight();

    auto top = (float) area.getY();
    const auto justification = getJustificationType();
    // Only vertical placement is applied here, because the layout already wraps to the full area
    // width. A layout taller than the area gets a negative offset when centred or bottom-aligned,
    // so it starts above the top.
    if (justification.testFlags (juce::Justification::verticallyCentred))
        top += ((float) area.getHeight() - layoutHeight) / 2.0f;
    else if (justification.testFlags (juce::Justification::bottom))
        top += (float) area.getHeight() - layoutHeight;

    layout.draw (g, { (float) area.getX(), top, (float) area.getWidth(), (float) area.getHeight() });
}
