#pragma once

#include "gui/framework/CustomLookAndFeel.h"

// The main window's settings (burger) menu: a dark rounded menu with white text, a tinted
// background for ticked items and its own separator; no frosted backdrop.
class SettingsMenuLookAndFeel : public CustomLookAndFeel
{
public:
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
};
