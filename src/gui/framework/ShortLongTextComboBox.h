#pragma once

#include "CustomLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box with a terse text per item in the closed box and a fuller one in its popup.
class ShortLongTextComboBox : public juce::ComboBox
{
public:
    struct ShortLongItem
    {
        juce::String shortText;
        juce::String longText;
        int itemId = 0;
    };

    class ShortLongTextLookAndFeel : public CustomLookAndFeel
    {
    public:
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

        // The width the popup needs to show every long text (100 to 300; 160 without items).
        int getMinimumPopupWidth() const;

        ShortLongTextComboBox* owner = nullptr;
    };

    ShortLongTextComboBox();
    ~ShortLongTextComboBox() override;

    void addShortLongItem (const juce::String& shortText, const juce::String& longText, int itemId);

    const juce::Array<ShortLongItem>& getItems() const noexcept { return items; }
    ShortLongTextLookAndFeel& getShortLongLookAndFeel() noexcept { return lookAndFeel; }

    // The long text of the first item whose short text is `text`, else `text` itself.
    juce::String getLongTextFor (const juce::String& text) const;

private:
    juce::Array<ShortLongItem> items;
    ShortLongTextLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortLongTextComboBox)
};

// The main window's divisions selector.
class DivisionComboBox : public ShortLongTextComboBox
{
};
