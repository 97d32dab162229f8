#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/StatusMessageSource.h"

#include <functional>

class APVTS;

// A knob of the control panels: vertical drag, no text box (the look-and-feel draws the value
// inside the ring), a 1.1 pi to 2.9 pi sweep and a status-line text set by its panel.
class RotarySlider : public juce::Slider, public StatusMessageSource
{
public:
    // The control-panel look with the knob's value label centred in the ring.
    class LookAndFeel : public ControlPanelLookAndFeel
    {
    public:
        juce::Label* createSliderTextBox (juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    };

    explicit RotarySlider (APVTS& parameterState);
    ~RotarySlider() override;

    juce::String getStatusMessage() const override;

    APVTS& parameterState;
    juce::String statusMessage;
    std::function<juce::String()> statusMessageProvider;

private:
    LookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotarySlider)
};

// The density knob; its panel may replace the default text.
class DensitySlider : public RotarySlider
{
public:
    explicit DensitySlider (APVTS& parameterState);
};
