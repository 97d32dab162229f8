#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label that draws rich text (runs with their own fonts and colours), e.g. the status line.
class AttributedLabel : public juce::Label
{
public:
    using juce::Label::Label;

    void paint (juce::Graphics&) override;

    juce::AttributedString attributedText;
};
