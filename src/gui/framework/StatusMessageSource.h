#pragma once

#include <juce_core/juce_core.h>

// A control that can explain itself in the main window's status line. Mixed in after the
// JUCE widget base: class X : public juce::ComboBox, public StatusMessageSource.
// Words between asterisks are emphasised; a backslash makes an asterisk literal.
class StatusMessageSource
{
public:
    virtual ~StatusMessageSource() = default;

    // Empty when the control has nothing to say.
    virtual juce::String getStatusMessage() const = 0;
};
