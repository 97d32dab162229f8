/*
 * Lays two focusable thumb children over a two-value slider's thumbs so each can be reached on its
 * own. The constructor wraps the slider's existing value callback and also hooks the attachment's
 * parameter callback, so the thumbs are re-placed after both user and host changes.
 */
#include "gui/panels/TwoValueSliderAccessibility.h"

#include "gui/panels/TwoValueSliderAttachment.h"

namespace
{
// Each accessible thumb spans this many pixels along the track and the full slider across it.
constexpr int thumbSize = 24; // along the track
}

TwoValueSliderAccessibility::TwoValueSliderAccessibility (juce::Slider& s, TwoValueSliderAttachment& attachment)
    : minThumb (s, 0), maxThumb (s, 1), slider (s)
{
    slider.setWantsKeyboardFocus (false);
    // The slider itself takes no focus. As a focus container, its two thumbs become the focus
    // stops.
    slider.setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    slider.addAndMakeVisible (minThumb);
    slider.addAndMakeVisible (maxThumb);
    maxThumb.toFront (false);
    // Called after maxThumb, so minThumb ends up in front where the two overlap.
    minThumb.toFront (false);

    slider.onValueChange = [this, previous = std::move (slider.onValueChange)]
    {
        if (previous)
            previous();
        updateThumbBounds();
    };
    attachment.onParameterValueChange = [this] { updateThumbBounds(); };
    updateThumbBounds();
}

void TwoValueSliderAccessibility::updateThumbBounds()
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    // The track is shortened by one thumb so the thumb stays inside the slider. For example, width
    // 124 and pMin 0.25 give x = 25.
    const auto alongWidth = juce::jmax (0, w - thumbSize), alongHeight = juce::jmax (0, h - thumbSize);
    const auto pMin = slider.valueToProportionOfLength (slider.getMinValue());
    const auto pMax = slider.valueToProportionOfLength (slider.getMaxValue());

    if (slider.getSliderStyle() == juce::Slider::TwoValueHorizontal)
    {
        minThumb.setBounds ((int) (pMin * alongWidth), 0, thumbSize, h);
        maxThumb.setBounds ((int) (pMax * alongWidth), 0, thumbSize, h);
    }
    else
    {
        // Vertical sliders run bottom to top, so the proportion is inverted: 0 sits at the bottom.
        minThumb.setBounds (0, (int) ((1.0 - pMin) * alongHeight), w, thumbSize);
        maxThumb.setBounds (0, (int) ((1.0 - pMax) * alongHeight), w, thumbSize);
    }
}
