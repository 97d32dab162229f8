/*
 * Draws and handles an on/off pop-up menu row, plus two helpers that the main window's other
 * custom rows share: one paints a highlighted row's rounded background and picks its text colour,
 * the other measures a text in the menu font. paint draws a ring near the right edge, filled while
 * the state is on, with the label to its left. mouseDown flips the state, calls onToggle, and
 * repaints only if the row still exists afterwards.
 */
#include "TogglePopupMenuItem.h"

#include "gui/framework/Style.h"

namespace
{
const juce::Identifier popupMenuSection { "PopupMenu" };
const juce::Identifier itemCornerSizeKey { "itemCornerSize" };
constexpr int rowHeight = 25;
} // namespace

juce::Colour paintCustomMenuRowBackground (juce::Graphics& g, juce::PopupMenu::CustomComponent& row)
{
    auto& lf = row.getLookAndFeel();

    if (! row.isItemHighlighted())
        return lf.findColour (juce::PopupMenu::textColourId);

    // The corner size comes from the style's PopupMenu section; casting through double turns the
    // stored var into a number.
    const auto cornerSize = (float) (double) Style::getInstance()->tree.getChildWithName (popupMenuSection)
                                                                         .getProperty (itemCornerSizeKey);
    g.setColour (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    g.fillRoundedRectangle (row.getLocalBounds().toFloat(), cornerSize);
    return lf.findColour (juce::PopupMenu::highlightedTextColourId);
}

int getCustomMenuRowTextWidth (juce::Component& row, const juce::String& text)
{
    if (text.isEmpty())
        return 0;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (row.getLookAndFeel().getPopupMenuFont(), text, 0.0f, 0.0f);
    // The bounding box of the laid-out glyphs includes trailing whitespace and is truncated to
    // whole pixels.
    return (int) glyphs.getBoundingBox (0, -1, true).getWidth();
}

TogglePopupMenuItem::TogglePopupMenuItem (const juce::String& itemText, bool initialState)
    : juce::PopupMenu::CustomComponent (false), text (itemText), state (initialState)
{
    setName (text);
}

void TogglePopupMenuItem::paint (juce::Graphics& g)
{
    const auto textColour = paintCustomMenuRowBackground (g, *this);
    g.setColour (textColour);
    g.setFont (getLookAndFeel().getPopupMenuFont());

    const int h = getHeight();
    // The indicator is 70% of the row height, capped at 16, so a 25-pixel row gives s = 16. At
    // width 100, t = 90 and x = 73: the ring spans 74 to 88, and the text gets 90 - 28 = 62 pixels
    // starting at x = 5.
    const float s = juce::jmin (0.7f * (float) h, 16.0f);
    const int t = juce::jmax (0, getWidth() - 10);

    const float x = (float) t + 5.0f - s - 6.0f;
    const float y = (float) (h / 2) - s / 2.0f;
    g.drawEllipse (x + 1.0f, y + 1.0f, juce::jmax (0.0f, s - 2.0f), juce::jmax (0.0f, s - 2.0f), 1.0f);

    if (state)
        g.fillEllipse (x + 3.0f, y + 3.0f, juce::jmax (0.0f, s - 6.0f), juce::jmax (0.0f, s - 6.0f));

    g.drawFittedText (text, 5, 0, juce::jmax (0, t - ((int) s + 12)), h, juce::Justification::centredLeft, 1);
}

void TogglePopupMenuItem::getIdealSize (int& width, int& height)
{
    // Room for the text, the indicator and the gaps around both, so the widest row is never squeezed.
    width = getCustomMenuRowTextWidth (*this, text) + 44;
    height = rowHeight;
}

void TogglePopupMenuItem::mouseDown (const juce::MouseEvent&)
{
    // The state is flipped before the handler runs, so onToggle receives the new value.
    state = ! state;

    // The handler may close the menu and with it this row: touch nothing after it.
    juce::Component::SafePointer<TogglePopupMenuItem> self (this);

    if (onToggle)
        onToggle (state);

    if (self != nullptr)
        repaint();
}
