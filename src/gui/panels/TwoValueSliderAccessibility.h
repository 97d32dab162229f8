#pragma once

#include "gui/panels/AccessibleSliderThumb.h"

class TwoValueSliderAttachment;

// Makes the two thumbs of a two-value slider separate focusable elements that follow the
// thumbs, whether the user or the host moved them. Build it after the slider's attachment: it
// keeps the attachment's value callback and runs it first. Message thread only.
class TwoValueSliderAccessibility
{
public:
    TwoValueSliderAccessibility (juce::Slider& slider, TwoValueSliderAttachment& attachment);

    // Places the thumbs over the slider's thumbs; panels call it after laying the slider out.
    void updateThumbBounds();

    AccessibleSliderThumb minThumb;
    AccessibleSliderThumb maxThumb;

private:
    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueSliderAccessibility)
};
