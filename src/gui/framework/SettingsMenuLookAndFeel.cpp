/*
 * Paints the settings popup menu: a filled and outlined rounded background, and items laid out
 * from left to right as icon, text, submenu arrow and shortcut. Each step narrows textX and
 * textWidth for the steps after it. The fixed menu colours come from Constants, and the highlight
 * colours come from this look-and-feel's colour ids.
 */
#include "gui/framework/SettingsMenuLookAndFeel.h"

#include "music/Constants.h"

void SettingsMenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                  const juce::PopupMenu::Options&)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (settingsMenuBackgroundColour);
    // The fill and the half-pixel outline share the 5 px radius, so the outline follows the filled
    // edge.
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (settingsMenuOutlineColour);
    g.drawRoundedRectangle (bounds, 5.0f, 0.5f);
}

void SettingsMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                 bool hasSubMenu, const juce::String& text,
                                                 const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                                 const juce::Colour*)
{
    if (isSeparator)
    {
        auto r = area.reduced (10, 0);
        // Drops the upper half of the row so the 1 px line sits mid-height: a height of 21 removes
        // round(10.0) = 10 rows.
        r.removeFromTop (juce::jmin (r.getHeight(), juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f)));
        g.setColour (settingsMenuHighlightColour.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto r = area.reduced (5, 1);
    auto colour = settingsMenuTextColour;

    // The ticked tint is painted first, so a highlight drawn next covers it.
    if (isTicked)
    {
        g.setColour (settingsMenuHighlightColour.withAlpha ((juce::uint8) 0x26));
        g.fillRoundedRectangle (r.toFloat(), 3.0f);
    }

    // Inactive items are never highlighted. Instead their text alpha is halved.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (r.toFloat(), 3.0f);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        colour = colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    }

    g.setColour (colour);
    const auto font = getPopupMenuFont().withHeight (13.0f);
    g.setFont (font);

    // The indent is a twentieth of the width, capped at 5: an 80 px item gets 4.
    const auto indent = juce::jmin (area.getWidth() / 20, 5);
    auto textX = r.getX() + indent;
    auto textWidth = juce::jmax (0, r.getWidth() - 2 * indent);

    // The icon takes up to 13 px and the gap after it up to 6, so the text moves right by at most
    // 19 px. Both are capped by the space left, so textWidth stays at zero or above.
    if (icon != nullptr)
    {
        const auto iconWidth = juce::jmin (textWidth, 13);
        icon->drawWithin (g, juce::Rectangle<int> (textX, r.getY(), iconWidth, r.getHeight()).toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        const auto gap = juce::jmin (textWidth - iconWidth, 6);
        textX += iconWidth + gap;
        textWidth -= iconWidth + gap;
    }

    // The arrow is drawn arrowHeight / 2 wide at the right end, but a full arrowHeight is taken
    // off textWidth so the text keeps clear of it.
    if (hasSubMenu)
    {
        const auto arrowHeight = 0.75f * font.getAscent();
        const auto arrowX = (float) (textX + textWidth) - juce::jmin ((float) textWidth, arrowHeight);
        const auto midY = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (arrowX, midY - arrowHeight / 2.0f);
        arrow.lineTo (arrowX + arrowHeight / 2.0f, midY);
        arrow.lineTo (arrowX, midY + arrowHeight / 2.0f);
        g.strokePath (arrow, juce::PathStrokeType (1.0f));
        textWidth -= (int) juce::jmin ((float) textWidth, arrowHeight);
    }

    // Keeps a 3 px gap before the right edge.
    textWidth -= juce::jmin (textWidth, 3);
    const juce::Rectangle<int> textArea (textX, r.getY(), textWidth, r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    // The shortcut uses the same area as the text, right-aligned in a smaller, narrower font. A
    // long text can therefore run under it.
    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}
