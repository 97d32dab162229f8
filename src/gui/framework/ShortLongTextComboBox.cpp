/*
 * Keeps a list of short/long text pairs beside the ComboBox's own items, and gives the box a
 * private look-and-feel linked back to it through owner. While the popup is drawn, each item's
 * short text is looked up and the long text is painted instead. The popup's minimum width is
 * measured from the long texts.
 */
#include "ShortLongTextComboBox.h"

ShortLongTextComboBox::ShortLongTextComboBox() : juce::ComboBox (juce::String())
{
    // Links the look-and-feel back to this box, so it can look up long texts and measure them.
    lookAndFeel.owner = this;
    setLookAndFeel (&lookAndFeel);
}

ShortLongTextComboBox::~ShortLongTextComboBox()
{
    // The lookAndFeel member is destroyed before the ComboBox base, so the base must stop pointing
    // at it first.
    setLookAndFeel (nullptr);
}

void ShortLongTextComboBox::addShortLongItem (const juce::String& shortText, const juce::String& longText, int itemId)
{
    items.add ({ shortText, longText, itemId });
    // A pair with an empty short text is stored but gets no menu item. Its long text still counts
    // towards the popup width.
    if (shortText.isNotEmpty())
        addItem (shortText, itemId);
}

juce::String ShortLongTextComboBox::getLongTextFor (const juce::String& text) const
{
    // A linear search where the first match wins, so duplicate short texts all show the first long
    // text.
    for (const auto& item : items)
        if (item.shortText == text)
            return item.longText;
    return text;
}

void ShortLongTextComboBox::ShortLongTextLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                         bool isSeparator, bool isActive, bool isHighlighted,
                                                                         bool isTicked, bool hasSubMenu, const juce::String& text,
                                                                         const juce::String& shortcutKeyText,
                                                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto shown = owner != nullptr ? owner->getLongTextFor (text) : text;
    CustomLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, shown,
                                          shortcutKeyText, icon, textColour);
}

int ShortLongTextComboBox::ShortLongTextLookAndFeel::getMinimumPopupWidth() const
{
    // Without an owner or items, a fixed 160 px is used.
    if (owner == nullptr || owner->items.isEmpty())
        return 160;

    const auto font = owner->getLookAndFeel().getPopupMenuFont();
    int widest = 0;
    for (const auto& item : owner->items)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, item.longText, 0.0f, 0.0f);
        widest = juce::jmax (widest, (int) glyphs.getBoundingBox (0, -1, true).getWidth());
    }
    // The width is clamped: a widest text of 340 px gives 300, and 60 px gives 100.
    return juce::jlimit (100, 300, widest);
}

juce::PopupMenu::Options ShortLongTextComboBox::ShortLongTextLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    // Falls back to the box's top-level component when popupParentComponent is null.
    auto* parent = popupParentComponent != nullptr ? popupParentComponent : box.getTopLevelComponent();
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (getMinimumPopupWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight ((int) (getPopupMenuFont().getHeight() * 1.3f))
        .withParentComponent (parent);
}
