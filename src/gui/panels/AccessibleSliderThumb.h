#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One thumb of a two-value slider as its own focusable element: arrow keys move it by one
// step, and assistive technology reads and sets its value. Lies over the slider's thumb and
// lets the mouse through to the slider. Message thread only.
class AccessibleSliderThumb : public juce::Component
{
public:
    AccessibleSliderThumb (juce::Slider& slider, int thumbIndex);

    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    double getThumbValue() const;
    // Moves the thumb as a user would (the slider is notified); values that are not finite are
    // ignored, others are brought into the slider's range.
    void setThumbValue (double newValue);

    // Text read out for a value; empty = the plain number.
    std::function<juce::String (double)> textFromValue;

private:
    class ThumbValueInterface;

    juce::Slider& slider;
    const int thumbIndex; // 0 minimum, 1 maximum

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleSliderThumb)
};
