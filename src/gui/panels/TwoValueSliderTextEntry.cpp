#include "gui/panels/TwoValueSliderTextEntry.h"

std::optional<juce::Range<double>> TwoValueSliderWithTextEntry::parseTypedRange (const juce::String& text, double minimum,
                                                                                 double maximum)
{
    juce::StringArray parts;
    parts.addTokens (text, "-", "");
    if (parts.size() < 1 || parts.size() > 2)
        return {};

    double values[2] {};
    for (int i = 0; i < parts.size(); ++i)
    {
        const auto part = parts[i].trim();
        // Whole numbers only: a length in words has no fractions, and a sign cannot be told
        // from the separator.
        if (part.isEmpty() || part.length() > 9 || ! part.containsOnly ("0123456789"))
            return {};
        values[i] = juce::jlimit (minimum, maximum, (double) part.getIntValue());
    }

    if (parts.size() == 1)
        values[1] = values[0];

    return juce::Range<double>::between (values[0], values[1]);
}

void TwoValueSliderWithTextEntry::lookAndFeelChanged()
{
    StatusMessageWrapper<juce::Slider>::lookAndFeelChanged();

    // Every change of look builds a new text box, and JUCE gives it its own handler again.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            box->onTextChange = [this, box] { textTyped (box->getText()); };
}

void TwoValueSliderWithTextEntry::textTyped (const juce::String& text)
{
    if (const auto range = parseTypedRange (text, getMinimum(), getMaximum()))
        setMinAndMaxValues (range->getStart(), range->getEnd(), juce::sendNotificationSync);

    // The thumbs' own text, also after a value the slider corrected or a text it could not read.
    updateText();
}
