#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/StatusMessageSource.h"
#include "gui/panels/CustomKeyboardComponent.h"
#include "gui/panels/TwoValueSliderAccessibility.h"
#include "gui/panels/TwoValueSliderAttachment.h"

#include <memory>

class APVTS;
class CorvalinAudioProcessor;
class Style;
class UIFonts;

// The note range of one output: a "Range" row with a two-value slider over a keyboard that shows
// the generated notes. The range always spans at least 11 semitones: moving one thumb into the
// other pushes the other away. Message thread only.
class KeyboardRangeComponent : public juce::Component, public StatusMessageSource
{
public:
    static constexpr int minimumSpan = 11;

    // Scrolls the keyboard by two keys, keeping the keys below the first one out of reach.
    class ScrollButton : public juce::DrawableButton
    {
    public:
        ScrollButton (const juce::String& name, APVTS& state, bool pointsRight);
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    private:
        APVTS& state;
    };

    KeyboardRangeComponent (const juce::String& minParamId, const juce::String& maxParamId,
                            CorvalinAudioProcessor& processor);
    ~KeyboardRangeComponent() override;

    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    juce::String getStatusMessage() const override { return statusText; }

    // Re-attaches the keyboard's highlight to the shared state the instance uses now.
    void instanceSyncStateChanged();

    void scrollLeft();
    void scrollRight();

    // "C3", "F#4": sharps, middle C (60) in octave 3.
    static juce::String noteName (double note);

    juce::String statusText;
    ControlPanelLookAndFeel controlPanelLookAndFeel;
    juce::Label rangeLabel { "Range", "Range" };
    juce::Slider rangeSlider;
    std::unique_ptr<TwoValueSliderAttachment> rangeAttachment;
    std::unique_ptr<TwoValueSliderAccessibility> thumbAccessibility;
    CustomKeyboardComponent keyboard;
    ScrollButton scrollLeftButton;
    ScrollButton scrollRightButton;

private:
    void keepMinimumSpan();

    APVTS& apvts;
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<Style> style;
    juce::String minParamId, maxParamId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardRangeComponent)
};
