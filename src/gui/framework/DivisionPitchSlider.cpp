/*
 * Vertical slider for one division's pitch that adds popup presses, drag-outside forwarding, hover
 * callbacks, stepped arrow keys and an accessibility handler to a plain JUCE slider. mouseDown
 * decides once per press whether it is a popup press, and mouseDrag and mouseUp read that flag, so
 * none of that press's events reach the base slider. mouseUp clears the flag and reports the
 * release. Keyboard and assistive-technology changes are each wrapped in a ScopedDragNotification,
 * so every change arrives at the host as one whole gesture.
 */
#include "gui/framework/DivisionPitchSlider.h"

#include "gui/framework/SpeakableMusicText.h"
#include "music/NumberText.h"

#include <cmath>

namespace
{
// Values from assistive technology: a text that is not a finite number changes nothing.
class PitchSliderValueInterface : public juce::AccessibilityValueInterface
{
public:
    // Holds a reference to the slider whose accessibility handler owns this interface.
    explicit PitchSliderValueInterface (DivisionPitchSlider& s) : slider (s) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return slider.getValue(); }

    // A NaN or infinity is dropped before a gesture starts, so no begin/end gesture pair is sent
    // for it.
    void setValue (double value) override
    {
        if (! std::isfinite (value))
            return;
        // One complete gesture, so that hosts recording in touch or latch mode take it.
        const juce::Slider::ScopedDragNotification gesture (slider);
        // A synchronous notification lets listeners hear the change while the gesture is still
        // open; the ScopedDragNotification ends it when the scope is left.
        slider.setValue (value, juce::sendNotificationSync);
    }

    // Uses the owner's formatter with this division's index and value, made speakable; without
    // one, the value rounded to two decimal places.
    juce::String getCurrentValueAsString() const override
    {
        if (slider.valueTextFunction)
            return toSpeakableMusicText (slider.valueTextFunction (slider.divisionIndex, (float) slider.getValue()));
        return juce::String (slider.getValue(), 2);
    }

    // Text that parseFiniteNumber does not accept is ignored; an accepted number goes through
    // setValue, so it is also a complete gesture.
    void setValueAsString (const juce::String& text) override
    {
        if (const auto value = parseFiniteNumber (text))
            setValue (*value);
    }

    // The reported step is 0.01, the same step keyPressed falls back to when the slider has no
    // interval.
    AccessibleValueRange getRange() const override
    {
        return { { slider.getMinimum(), slider.getMaximum() }, 0.01 };
    }

private:
    DivisionPitchSlider& slider;
};

class PitchSliderAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    // A slider role with no extra actions, whose value is read and written through the interface
    // above.
    explicit PitchSliderAccessibilityHandler (DivisionPitchSlider& s)
        : juce::AccessibilityHandler (s, juce::AccessibilityRole::slider, juce::AccessibilityActions{},
                                      { std::make_unique<PitchSliderValueInterface> (s) }),
          slider (s)
    {
    }

    // Title and description are read from the slider at each query, so later changes to them are
    // announced.
    juce::String getTitle() const override { return slider.getTitle(); }
    juce::String getDescription() const override { return slider.getDescription(); }

private:
    DivisionPitchSlider& slider;
};
} // namespace

// Continuous 0 to 1 (interval 0), so arrow keys move in steps of 0.01; wanting keyboard focus lets
// Tab reach it.
DivisionPitchSlider::DivisionPitchSlider()
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox)
{
    setRange (0.0, 1.0, 0.0);
    setWantsKeyboardFocus (true);
}

// Checks every mouse source, touch included; true only while one of them drags with this slider
// under it.
bool DivisionPitchSlider::isHeldByPointer() const
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == this)
            return true;
    return false;
}

void DivisionPitchSlider::mouseDown (const juce::MouseEvent& e)
{
    // Right-click or Ctrl-click counts as a popup press only when onPopupClick is set; otherwise
    // it is an ordinary press for the base slider.
    popupPress = (e.mods.isRightButtonDown() || e.mods.isCtrlDown()) && onPopupClick != nullptr;
    if (popupPress)
        onPopupClick (e);
    else
        juce::Slider::mouseDown (e);
}

void DivisionPitchSlider::mouseDrag (const juce::MouseEvent& e)
{
    // A popup press neither changes the value nor forwards drags.
    if (popupPress)
        return;
    // Inside the bounds an enabled slider drags its value; outside it the base slider hears
    // nothing, so the value stays where it was last set, and the event goes to onDragOutside in
    // the parent's coordinates.
    if (getLocalBounds().contains (e.getPosition()))
    {
        if (isEnabled())
            juce::Slider::mouseDrag (e);
    }
    else if (onDragOutside && getParentComponent() != nullptr)
    {
        onDragOutside (e.getEventRelativeTo (getParentComponent()));
    }
}

void DivisionPitchSlider::mouseEnter (const juce::MouseEvent& e)
{
    // The base class runs first; the callback gets y in this slider's local coordinates.
    juce::Slider::mouseEnter (e);
    if (onHoverEnter)
        onHoverEnter (e.getPosition().y);
}

void DivisionPitchSlider::mouseMove (const juce::MouseEvent& e)
{
    juce::Slider::mouseMove (e);
    if (onHoverMove)
        onHoverMove (e.getPosition().y);
}

void DivisionPitchSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    // A pointer that leaves while its button is held is not a hover exit; mouseUp reports it on
    // release.
    if (onHoverExit && ! isHeldByPointer())
        onHoverExit();
}

void DivisionPitchSlider::mouseUp (const juce::MouseEvent& e)
{
    // The base slider sees a mouseUp only for a press whose mouseDown it also saw.
    if (! popupPress)
        juce::Slider::mouseUp (e);
    popupPress = false;
    // Reported on every release, popup press or not.
    if (onPressEnded)
        onPressEnded();
    // Reports the hover exit that mouseExit held back when the button is released off the slider.
    if (onHoverExit && ! isMouseOver())
        onHoverExit();
}

bool DivisionPitchSlider::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    // Left and down lower the value, right and up raise it; any other key goes to the base slider.
    const auto down = code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey;
    const auto up = code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey;
    if (! down && ! up)
        return juce::Slider::keyPressed (key);

    // With the default interval 0 the step is 0.01: 0.995 plus a step clamps to 1.0, and pressing
    // up at 1.0 still sends a gesture, with the value unchanged.
    const auto interval = getInterval() > 0.0 ? getInterval() : 0.01;
    const ScopedDragNotification gesture (*this); // each step a complete gesture for the host
    setValue (juce::jlimit (getMinimum(), getMaximum(), getValue() + (up ? interval : -interval)), juce::sendNotificationSync);
    return true;
}

void DivisionPitchSlider::focusGained (FocusChangeType cause)
{
    // Only a Tab focus sets the flag; a click or a direct focus clears it, and the repaint lets
    // the look-and-feel redraw the track.
    focusedByTab = cause == focusChangedByTabKey;
    repaint();
}

void DivisionPitchSlider::focusLost (FocusChangeType)
{
    focusedByTab = false;
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> DivisionPitchSlider::createAccessibilityHandler()
{
    return std::make_unique<PitchSliderAccessibilityHandler> (*this);
}
