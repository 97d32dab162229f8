// Popup menus and alert windows of CustomLookAndFeel.

#include "gui/framework/ColourAlpha.h"
#include "gui/framework/CustomLookAndFeel.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "music/StyleIdentifiers.h"

// Lets the V2 base build the window and its buttons, then restyles it: the window is made
// non-opaque so the corners outside the rounded box from drawAlertBox stay see-through, and the
// buttons are moved to the style's layout. Only button2 decides whether two slots are used.
juce::AlertWindow* CustomLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                         const juce::String& button1, const juce::String& button2,
                                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                                         int numButtons, juce::Component* associatedComponent)
{
    auto* window = juce::LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3,
                                                            iconType, numButtons, associatedComponent);
    window->setOpaque (false);

    layoutAlertWindowButtons (*window, button2.isNotEmpty());
    return window;
}

// Places each TextButton child in child order, left to right, along one row whose top is
// bottomMargin above the window's bottom and which is inset by horizontalMargin on both sides.
// Each button is centred in a slot of at most slotWidth. Properties missing from the AlertWindow
// section read as 0.
void CustomLookAndFeel::layoutAlertWindowButtons (juce::Component& window, bool hasSecondButton) const
{
    const auto section = style->tree.getChildWithName (IDs::AlertWindow);
    const auto buttonHeight = (int) section.getProperty (IDs::buttonHeight);
    const auto bottomMargin = (int) section.getProperty (IDs::buttonBottomMargin);
    const auto horizontalMargin = (int) section.getProperty (IDs::buttonHorizontalMargin);
    const auto maxWidth = (int) section.getProperty (IDs::buttonMaxWidth);
    const auto innerMargin = (int) section.getProperty (IDs::buttonInnerMargin);

    const auto slotWidth = window.getWidth() / (hasSecondButton ? 2 : 1);
    const auto buttonWidth = juce::jmax (0, juce::jmin (maxWidth, slotWidth));

    juce::Rectangle<int> row (horizontalMargin, window.getHeight() - bottomMargin,
                              juce::jmax (0, window.getWidth() - 2 * horizontalMargin), juce::jmax (0, buttonHeight));

    for (auto* child : window.getChildren())
    {
        if (dynamic_cast<juce::TextButton*> (child) == nullptr)
            continue;

        // Example: width 400, margins 20, maxWidth 150, innerMargin 0, two buttons: slotWidth 200,
        // so the first x = 20 + (200 - 150) / 2 = 45; the row then starts at 220 with 160 left, so
        // the second x = 220 + (160 - 150) / 2 = 225.
        const auto slot = juce::jmin (row.getWidth(), slotWidth);
        child->setBounds (row.getX() + innerMargin + (slot - juce::jmin (maxWidth, slotWidth)) / 2,
                          row.getY() + (row.getHeight() - buttonHeight) / 2,
                          buttonWidth, juce::jmax (0, buttonHeight));
        row.removeFromLeft (slot);
    }
}

// Paints the whole alert: the rounded background, a round icon with an exclamation mark for
// warnings and a tick for every other icon type, then the laid-out text split into a title line
// and the body.
void CustomLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window,
                                      const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto section = style->tree.getChildWithName (IDs::AlertWindow);
    const auto number = [&section] (const juce::Identifier& key) { return (float) section.getProperty (key); };

    g.setColour (style->getColour (IDs::dialogBackgroundColour));
    g.fillRoundedRectangle (window.getLocalBounds().toFloat(), number (IDs::cornerSize));

    const auto iconX = number (IDs::iconX), iconY = number (IDs::iconY), iconSize = number (IDs::iconSize);
    const juce::Rectangle<float> icon (iconX, iconY, iconSize, iconSize);
    const auto isWarning = window.getAlertType() == juce::MessageBoxIconType::WarningIcon;

    g.setColour (style->getColour (isWarning ? IDs::alertWindowWarningColour : IDs::alertWindowConfirmationColour));
    g.fillEllipse (icon);
    g.setColour (style->getColour (IDs::alertWindowButtonBorderColour));
    g.drawEllipse (icon, number (IDs::iconBorderThickness));

    g.setColour (juce::Colours::white);
    if (isWarning)
    {
        // Centres the bar in the icon: with iconSize 20 and exclamationWidth 2 it starts at iconX
        // + 9. The dot shares that x and width, and both tops are measured from the icon's top.
        const auto barX = iconX + iconSize / 2.0f - number (IDs::exclamationWidth) / 2.0f;
        g.fillRect (barX, iconY + number (IDs::exclamationTopMargin), number (IDs::exclamationWidth), number (IDs::exclamationHeight));
        g.fillRect (barX, iconY + number (IDs::exclamationDotTopMargin), number (IDs::exclamationWidth), number (IDs::exclamationDotHeight));
    }
    else
    {
        juce::Path tick;
        // The tick's points are fixed offsets from the icon's corner and do not scale with
        // iconSize.
        tick.startNewSubPath (iconX + 5.0f, iconY + 10.0f);
        tick.lineTo (iconX + 9.0f, iconY + 14.0f);
        tick.lineTo (iconX + 15.0f, iconY + 7.0f);
        g.strokePath (tick, juce::PathStrokeType (number (IDs::checkmarkStrokeWidth),
                                                  juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (textLayout.getNumLines() == 0)
        return;

    // The first line is the title; the body keeps its lines' positions, so it stays below it.
    juce::TextLayout header, body;
    // Copying the lines leaves the passed layout intact and lets the title and the body be drawn
    // at different horizontal offsets while sharing one vertical offset.
    header.addLine (std::make_unique<juce::TextLayout::Line> (textLayout.getLine (0)));
    for (int i = 1; i < textLayout.getNumLines(); ++i)
        body.addLine (std::make_unique<juce::TextLayout::Line> (textLayout.getLine (i)));

    const auto offsetY = (int) section.getProperty (IDs::textOffsetY);
    header.draw (g, textArea.translated ((int) section.getProperty (IDs::textHeaderOffsetX), offsetY).toFloat());
    if (body.getNumLines() > 0)
        body.draw (g, textArea.translated ((int) section.getProperty (IDs::textBodyOffsetX), offsetY).toFloat());
}

// The window is made non-opaque so the area outside the rounded outline stays see-through, and it
// is remembered so the background can map it onto the backdrop. The snapshot is retaken here, once
// per popup, not on each paint.
void CustomLookAndFeel::preparePopupMenuWindow (juce::Component& newWindow)
{
    newWindow.setOpaque (false);
    popupWindow = &newWindow;
    updateBackdropSnapshot();
}

void CustomLookAndFeel::updateBackdropSnapshot()
{
    // Captures the backdrop with its children at scale 1; with no visible, non-empty backdrop the
    // snapshot is cleared, so drawPopupMenuBackgroundWithOptions falls back to an opaque fill.
    if (backdropComponent != nullptr && backdropComponent->isVisible() && ! backdropComponent->getLocalBounds().isEmpty())
        backdropSnapshot = backdropComponent->createComponentSnapshot (backdropComponent->getLocalBounds(), true, 1.0f);
    else
        backdropSnapshot = {};
}

int CustomLookAndFeel::getPopupMenuBorderSize()
{
    return 5;
}

void CustomLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight)
{
    // Separators are half a standard item tall, e.g. 24 gives 12, or 10 when the standard height
    // is 0 or less. Other items are measured by the V4 base.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, false, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return fonts->bold13Font;
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

// Clips to a rounded outline, fills it with a blurred copy of what lies behind the popup when that
// can be found, lays the popup colour over it (translucent over the blur, opaque without) and
// strokes a black border. Opacity and radius default to 0.65 and 24 when the PopupMenu section
// lacks them.
void CustomLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options&)
{
    const auto section = style->tree.getChildWithName (IDs::PopupMenu);
    const auto cornerSize = (float) section.getProperty (IDs::cornerSize);
    const auto borderThickness = (float) section.getProperty (IDs::borderThickness);
    const auto opacity = (double) section.getProperty (IDs::frostedOverlayOpacity, 0.65);
    const auto blurRadius = (int) section.getProperty (IDs::frostedBlurRadius, 24);

    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
    juce::Path outline;
    outline.addRoundedRectangle (bounds, cornerSize);
    g.reduceClipRegion (outline);

    bool frosted = false;
    if (backdropSnapshot.isValid() && popupWindow != nullptr && backdropComponent != nullptr)
    {
        // The popup's two corners mapped into the backdrop's coordinates give its footprint there;
        // intersecting with the snapshot drops any part outside the backdrop.
        const auto topLeft = backdropComponent->getLocalPoint (popupWindow.get(), juce::Point<int> (0, 0));
        const auto bottomRight = backdropComponent->getLocalPoint (popupWindow.get(), juce::Point<int> (width, height));
        const auto area = juce::Rectangle<int>::leftTopRightBottom (topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)
                              .getIntersection (backdropSnapshot.getBounds());

        if (! area.isEmpty())
        {
            // The snapshot is a new image whenever a popup is prepared, so the cache re-blurs
            // only then, not on every repaint of the same popup.
            backdropBlur.setRadius (blurRadius);
            const auto& blurred = backdropBlur.render (backdropSnapshot, area);

            const auto extentX = (float) juce::jmax (1, bottomRight.x - topLeft.x);
            const auto extentY = (float) juce::jmax (1, bottomRight.y - topLeft.y);
            // The translation puts the blurred area where it lies within the footprint, and the
            // scale turns backdrop units into popup pixels; extents are at least 1, so it never
            // divides by zero. Example: a 200 by 100 popup whose footprint runs from (-20, 40) to
            // (180, 140) gets an area starting at x 0, drawn 20 pixels in at scale 1.
            g.drawImageTransformed (blurred,
                                    juce::AffineTransform::translation ((float) (area.getX() - topLeft.x),
                                                                        (float) (area.getY() - topLeft.y))
                                        .scaled ((float) width / extentX, (float) height / extentY));
            frosted = true;
        }
    }

    const auto background = style->getColour (IDs::popupBackground);
    g.setColour (frosted ? withOpacity (background, opacity) : background);
    g.fillRect (bounds);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (bounds, cornerSize, borderThickness);
}

// Separators become one faint one-pixel line; other items draw an optional highlight, the text on
// one line, an optional submenu arrow and a right-aligned shortcut. Inactive items draw at half
// alpha and never highlight.
void CustomLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Drops the line to just above the middle: in a 12-pixel separator 5 rows are skipped.
        r.removeFromTop (juce::jmax (0, r.getHeight() / 2 - 1));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A caller-supplied colour is used unless the item is highlighted, when the highlighted text
    // colour replaces it.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    const auto section = style->tree.getChildWithName (IDs::PopupMenu);
    const auto reducedMargin = (int) section.getProperty (IDs::itemReducedMargin);
    const auto margin = (int) section.getProperty (IDs::itemMargin);
    const auto cornerSize = (float) section.getProperty (IDs::itemCornerSize);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (juce::Rectangle<int> (area.getX() + reducedMargin, area.getY(),
                                                      juce::jmax (0, area.getWidth() - 2 * reducedMargin), area.getHeight())
                                    .toFloat(),
                                cornerSize);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    g.setFont (getPopupMenuFont());

    const auto textX = area.getX() + margin;
    auto textWidth = juce::jmax (0, area.getWidth() - 2 * margin);

    if (hasSubMenu)
    {
        const auto right = (float) (textX + textWidth);
        const auto midY = (float) (area.getY() + area.getHeight() / 2);
        juce::Path arrow;
        // A right-pointing triangle 8 high and 4 wide with its tip on the text area's right edge;
        // the text then loses 12 pixels so it ends clear of the arrow.
        arrow.addTriangle (right - 4.0f, midY - 4.0f, right - 4.0f, midY + 4.0f, right, midY);
        g.fillPath (arrow);
        textWidth = juce::jmax (0, textWidth - 12);
    }

    const juce::Rectangle<int> textArea (textX, area.getY(), textWidth, area.getHeight());
    // One line at most, fitted to the area; the shortcut is drawn right-aligned in the same area.
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
}
