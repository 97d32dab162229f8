#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Vertical per-division pitch slider of the grid editor. It remembers whether it got the
// keyboard focus by the Tab key, which its look-and-feel shows with a stronger track.
class DivisionPitchSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    bool isFocusedByTabKey() const noexcept { return keyboardFocusFlag; }

protected:
    void focusGained (FocusChangeType cause) override
    {
        keyboardFocusFlag = cause == focusChangedByTabKey;
        repaint();
    }

    void focusLost (FocusChangeType) override
    {
        keyboardFocusFlag = false;
        repaint();
    }

private:
    bool keyboardFocusFlag = false;
};
