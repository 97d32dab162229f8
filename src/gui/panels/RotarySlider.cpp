/*
 * A vertical-drag knob that installs its own look-and-feel. The constructor takes the text colour
 * from the parameter state, installs the look-and-feel and sets the sweep, and the destructor
 * detaches the look-and-feel again. The status text comes from a provider function when one is
 * set, otherwise from a fixed string. The look-and-feel sizes the knob as a square and, with no
 * text box, lays the value label across the middle of the ring.
 */
#include "gui/panels/RotarySlider.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "music/StyleIdentifiers.h"
#include "processor/APVTS.h"

RotarySlider::RotarySlider (APVTS& state)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox), parameterState (state)
{
    // The colour is read from the parameter state once, when the knob is built.
    lookAndFeel.setColour (juce::Slider::textBoxTextColourId,
                           Style::getStateColour (parameterState, IDs::rotarySliderTextColour.toString()));
    setLookAndFeel (&lookAndFeel);
    // JUCE measures rotary angles clockwise from 12 o'clock, so this 1.8 pi sweep leaves its gap
    // centred at the bottom. The final true stops the knob at the ends.
    setRotaryParameters (1.1f * juce::MathConstants<float>::pi, 2.9f * juce::MathConstants<float>::pi, true);
}

RotarySlider::~RotarySlider()
{
    // The look-and-feel is a member and is destroyed before the Slider base, so the slider must
    // stop referring to it first.
    setLookAndFeel (nullptr);
}

juce::String RotarySlider::getStatusMessage() const
{
    // A provider, when set, overrides the fixed statusMessage.
    return statusMessageProvider ? statusMessageProvider() : statusMessage;
}

DensitySlider::DensitySlider (APVTS& state) : RotarySlider (state)
{
    statusMessage = "Increase *Density* to fill the phrase with more notes";
}

juce::Label* RotarySlider::LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    if (label->getFont() != fonts->bold13TrackedFont)
        label->setFont (fonts->bold13TrackedFont);

    // Without a text box the label only shows through the ring: clicks belong to the knob.
    if (slider.getTextBoxPosition() == juce::Slider::NoTextBox)
        label->setInterceptsMouseClicks (false, false);
    return label;
}

juce::Slider::SliderLayout RotarySlider::LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    if (slider.getTextBoxPosition() != juce::Slider::NoTextBox)
    {
        // With a text box, the base layout is kept but the knob becomes a square centred
        // horizontally. For example, a 100 by 60 area becomes 60 by 60 at x + 20.
        auto layout = ControlPanelLookAndFeel::getSliderLayout (slider);
        auto& area = layout.sliderBounds;
        area = { area.getX() + (area.getWidth() - area.getHeight()) / 2, area.getY(), area.getHeight(), area.getHeight() };
        return layout;
    }

    // Without a text box, the knob takes the largest centred square, and the label is a 20 pixel
    // strip across its middle, inset 5 pixels on each side. For example, an 80 by 100 slider gives
    // a knob at (0, 10, 80, 80) and a label at (5, 40, 70, 20). The jmax calls keep tiny or
    // negative sizes from producing negative widths.
    const auto w = juce::jmax (0, slider.getWidth()), h = juce::jmax (0, slider.getHeight());
    const auto side = juce::jmin (w, h);
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { (w - side) / 2, (h - side) / 2, side, side };
    layout.textBoxBounds = { layout.sliderBounds.getX() + 5, layout.sliderBounds.getY() + (side - 20) / 2,
                             juce::jmax (0, side - 10), 20 };
    return layout;
}
