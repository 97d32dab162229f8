/*
 * Groups a borrowed label and slider under one focus-container component that assistive technology
 * sees as a single group, and provides helpers that style knob labels and add knob pairs to a
 * panel. The constructor makes the group the parent of both, gives it a title and a default
 * description, and lets the slider take keyboard focus. resized puts the label below rotary and
 * two-value vertical sliders and above all other styles.
 */
#include "gui/panels/AccessibleLabeledSlider.h"

#include "gui/framework/UIFonts.h"

namespace
{
constexpr int labelHeight = 20;

// Rotary styles and the two-value vertical slider put the label underneath; every other style puts
// it on top.
bool stacksLabelBelow (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag
        || style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::RotaryHorizontalVerticalDrag
        || style == juce::Slider::TwoValueVertical;
}
} // namespace

AccessibleLabeledSlider::AccessibleLabeledSlider (juce::Label& l, juce::Slider& s, const juce::String& name)
    : label (l), slider (s), groupName (name)
{
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    addAndMakeVisible (label);
    addAndMakeVisible (slider);
    setTitle (name);
    setDescriptionText ("Control group containing " + name + " slider and label");
    slider.setWantsKeyboardFocus (true);
}

void AccessibleLabeledSlider::setDescriptionText (const juce::String& text)
{
    description = text;
    setDescription (text);
    slider.setDescription (groupName + ": " + text);
}

void AccessibleLabeledSlider::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (stacksLabelBelow (slider.getSliderStyle()))
    {
        const auto sliderH = juce::jmax (0, h - labelHeight);
        // A nonzero sliderWidth or labelWidth centres that child: at group width 100 with
        // sliderWidth 60, the slider sits at x = 20. In a group shorter than 20 pixels, the slider
        // gets height 0 and the label the whole height.
        slider.setBounds (sliderWidth > 0 ? (w - sliderWidth) / 2 : 0, 0, sliderWidth > 0 ? sliderWidth : w, sliderH);
        label.setBounds (labelWidth > 0 ? (w - labelWidth) / 2 : 0, sliderH, labelWidth > 0 ? labelWidth : w,
                         juce::jmin (h, labelHeight));
        return;
    }

    const auto lh = juce::jmin (labelHeight, h);
    label.setBounds (0, 0, w, lh);
    // The label takes at most the group's height, so the slider's height h - lh is never negative.
    slider.setBounds (0, lh, w, h - lh);
}

std::unique_ptr<juce::AccessibilityHandler> AccessibleLabeledSlider::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}

void styleControlLabel (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centred);
    const auto& font = UIFonts::getInstance()->labelFont;
    if (label.getFont() != font)
        label.setFont (font);
}

void addKnobPair (juce::Component& parent, juce::Label& firstLabel, juce::Label& secondLabel,
                  juce::Slider& firstKnob, juce::Slider& secondKnob)
{
    for (auto* label : { &firstLabel, &secondLabel })
    {
        styleControlLabel (*label);
        parent.addAndMakeVisible (*label);
    }
    // The first knob is added last, so it lies above the second wherever the two overlap.
    parent.addAndMakeVisible (secondKnob);
    parent.addAndMakeVisible (firstKnob);
}
