#pragma once

#include "StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class APVTS;
class UIFonts;

// A label in a box whose top-right corner is cut off; outlined, or filled when `filled`.
class OutlineLabel : public juce::Label, public StatusMessageSource
{
public:
    OutlineLabel (const juce::String& componentName, const juce::String& text, APVTS& state);

    void paint (juce::Graphics&) override;
    juce::String getStatusMessage() const override;

    bool filled = false;

private:
    std::shared_ptr<UIFonts> fonts;
    APVTS& state;
};
