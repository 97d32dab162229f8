/*
 * Exposes one thumb of a two-value slider to the keyboard and to assistive technology while
 * leaving mouse input to the slider. Every read and write goes through getThumbValue and
 * setThumbValue, which pick the minimum or maximum value by thumbIndex and clamp to the slider's
 * range. The arrow keys and the nested value interface both use them, and the accessibility
 * handler adds a show-menu action that opens the slider's text box.
 */
#include "gui/panels/AccessibleSliderThumb.h"

#include "music/NumberText.h"

#include <cmath>

namespace
{
double stepOf (const juce::Slider& slider)
{
    // A slider with interval 0 is treated as having step 1, both for the arrow keys and for the
    // step reported to assistive technology.
    const auto interval = slider.getInterval();
    return interval > 0.0 ? interval : 1.0;
}
} // namespace

class AccessibleSliderThumb::ThumbValueInterface : public juce::AccessibilityValueInterface
{
public:
    explicit ThumbValueInterface (AccessibleSliderThumb& t) : thumb (t) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return thumb.getThumbValue(); }

    juce::String getCurrentValueAsString() const override
    {
        const auto value = thumb.getThumbValue();
        // Without textFromValue, the value is read out in juce::String's default formatting of a
        // double.
        return thumb.textFromValue ? thumb.textFromValue (value) : juce::String (value);
    }

    void setValue (double newValue) override { thumb.setThumbValue (newValue); }

    void setValueAsString (const juce::String& text) override
    {
        // Text that is no number (letters, "1-2") changes nothing, as in the text boxes.
        if (const auto value = parseFiniteNumber (text))
            thumb.setThumbValue (*value);
    }

    AccessibleValueRange getRange() const override
    {
        const auto& s = thumb.slider;
        // The reported range is the whole slider, not the span left open by the other thumb.
        return { { s.getMinimum(), s.getMaximum() }, stepOf (s) };
    }

private:
    AccessibleSliderThumb& thumb;
};

AccessibleSliderThumb::AccessibleSliderThumb (juce::Slider& s, int index) : slider (s), thumbIndex (index)
{
    // Clicks fall through to the slider underneath; this component only carries focus and
    // accessibility.
    setInterceptsMouseClicks (false, false);
    setAccessible (true);
    setWantsKeyboardFocus (true);
    // Every index other than 0 acts as the maximum thumb.
    setTitle (thumbIndex == 0 ? "Minimum" : "Maximum");
    setDescription (thumbIndex == 0 ? "Minimum value thumb" : "Maximum value thumb");
}

double AccessibleSliderThumb::getThumbValue() const
{
    return thumbIndex == 0 ? slider.getMinValue() : slider.getMaxValue();
}

void AccessibleSliderThumb::setThumbValue (double newValue)
{
    if (! std::isfinite (newValue))
        return;

    newValue = juce::jlimit (slider.getMinimum(), slider.getMaximum(), newValue);
    // The notification is synchronous, so the slider's listeners see the change before this
    // returns; false leaves the other thumb where it is.
    if (thumbIndex == 0)
        slider.setMinValue (newValue, juce::sendNotificationSync, false);
    else
        slider.setMaxValue (newValue, juce::sendNotificationSync, false);
}

bool AccessibleSliderThumb::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto step = stepOf (slider);

    // Left and down lower the value by one step, and right and up raise it; with interval 0.5, up
    // moves 3 to 3.5. Any other key returns false, so it is passed on to the parent.
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
        setThumbValue (juce::jmax (slider.getMinimum(), getThumbValue() - step));
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
        setThumbValue (juce::jmin (slider.getMaximum(), getThumbValue() + step));
    else
        return false;

    return true;
}

std::unique_ptr<juce::AccessibilityHandler> AccessibleSliderThumb::createAccessibilityHandler()
{
    // A read-only box (the keyboard range's) only shows the value: it has no editor to open.
    auto showEditor = [this]
    {
        // The action opens the editor only when the slider has a text box that can be edited.
        if (slider.getTextBoxPosition() != juce::Slider::NoTextBox && slider.isTextBoxEditable())
            slider.showTextBox();
    };

    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::slider,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::showMenu, std::move (showEditor)),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ThumbValueInterface> (*this) });
}
