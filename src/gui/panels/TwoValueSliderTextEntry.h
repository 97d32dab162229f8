#pragma once

#include "gui/framework/StatusMessageWrapper.h"

#include <optional>

// A two-value slider whose editable text box takes typed values. JUCE would put typed text into
// the slider's hidden single value, so neither thumb would move; this one reads "4" as both
// thumbs on 4 and "2-5" as the range 2 to 5 (brought into the slider's range, lower value
// first) and shows the text of the thumbs again for anything else. Message thread only.
class TwoValueSliderWithTextEntry : public StatusMessageWrapper<juce::Slider>
{
public:
    using StatusMessageWrapper<juce::Slider>::StatusMessageWrapper;

    // The thumbs a typed text asks for: one whole number, or two joined by "-" (blanks around
    // them allowed), within [minimum, maximum]; nothing for any other text.
    static std::optional<juce::Range<double>> parseTypedRange (const juce::String& text, double minimum, double maximum);

    void lookAndFeelChanged() override;

private:
    void textTyped (const juce::String& text);
};
