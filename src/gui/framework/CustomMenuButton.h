#pragma once

#include "StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A text button drawn like a closed combo box (the tuning menu button).
class CustomMenuButton : public juce::TextButton, public StatusMessageSource
{
public:
    CustomMenuButton() : juce::TextButton (juce::String()) {}

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    juce::String getStatusMessage() const override { return "Select alternative *tunings*"; }
};
