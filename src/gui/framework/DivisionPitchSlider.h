#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Vertical per-division pitch slider of the grid editor. It remembers whether it got the
// keyboard focus by the Tab key, which its look-and-feel shows with a stronger track; it reports
// right/Ctrl presses, drags that leave it and the pointer's hover to the strip that owns it.
// Message thread only.
class DivisionPitchSlider : public juce::Slider
{
public:
    DivisionPitchSlider();

    bool isFocusedByTabKey() const noexcept { return focusedByTab; }

    std::function<void (const juce::MouseEvent&)> onPopupClick;
    // The event is in the parent's coordinates.
    std::function<void (const juce::MouseEvent&)> onDragOutside;
    std::function<void (int y)> onHoverEnter, onHoverMove;
    std::function<void()> onHoverExit;
    // Every release of a press that began on this slider, whatever the press did.
    std::function<void()> onPressEnded;

    bool mutedLook = false;
    // The opacity the look-and-feel draws this slider with (a division without a note is faded).
    float dimming = 1.0f;
    juce::Colour baseColour { juce::Colours::white };
    int divisionIndex = 0;
    std::function<juce::String (int division, float value)> valueTextFunction;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // A button is held over this slider by any pointer.
    bool isHeldByPointer() const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType) override;

private:
    bool focusedByTab = false;
    bool popupPress = false;
};
