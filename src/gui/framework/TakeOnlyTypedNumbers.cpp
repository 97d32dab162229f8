#include "gui/framework/TakeOnlyTypedNumbers.h"

#include "music/NumberText.h"

void takeOnlyTypedNumbers (juce::Slider& slider)
{
    // Answering with the current value makes the slider see no change: it stores nothing, sends
    // no gesture and puts its own text back into the box.
    slider.valueFromTextFunction = [&slider] (const juce::String& text)
    {
        return parseFiniteNumber (text).value_or (slider.getValue());
    };
}
