#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A pop-up menu row with an on/off indicator at its right end. A click switches it and runs
// onToggle with the new state; the menu stays open, so several switches can be flipped in a row.
// The mouse is the only way to switch it: JUCE does not trigger such rows from the keyboard.
class TogglePopupMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    TogglePopupMenuItem (const juce::String& text, bool initialState);

    void paint (juce::Graphics&) override;
    void getIdealSize (int& width, int& height) override;
    void mouseDown (const juce::MouseEvent&) override;

    bool getState() const noexcept { return state; }
    const juce::String& getText() const noexcept { return text; }

    // Runs on the message thread after each click, with the new state.
    std::function<void (bool)> onToggle;

private:
    juce::String text;
    bool state = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TogglePopupMenuItem)
};

// Paints the highlight of a custom menu row the way the look-and-feel's own rows look and
// returns the text colour to use on it. Shared by the main window's custom rows.
juce::Colour paintCustomMenuRowBackground (juce::Graphics&, juce::PopupMenu::CustomComponent& row);

// The width of a text in the pop-up menu font of a row's look-and-feel.
int getCustomMenuRowTextWidth (juce::Component& row, const juce::String& text);
