#pragma once

#include "StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

class APVTS;
class Style;
class UIFonts;

// A two-way switch drawn as a pill split into an upper and a lower half.
class RoundedToggle : public juce::Component, public StatusMessageSource
{
public:
    RoundedToggle (APVTS& state, const juce::String& topText, const juce::String& bottomText);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getStatusMessage() const override;

    bool isTopSelected() const noexcept { return topSelected; }
    void setTopSelected (bool shouldBeTop)
    {
        if (std::exchange (topSelected, shouldBeTop) != shouldBeTop)
            repaint();
    }

    // Called after every click, also when the selection did not change.
    std::function<void (bool topSelected)> onChange;
    juce::String topStatusMessage;
    juce::String bottomStatusMessage;

private:
    APVTS& state;
    juce::String topText;
    juce::String bottomText;
    bool topSelected = true;
    std::shared_ptr<Style> style;
    std::shared_ptr<UIFonts> fonts;
};
