#pragma once

#include "StatusMessageDisplay.h"
#include "StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

// Gives any JUCE widget a status-line text: fixed, or computed when asked for.
template <typename T>
class StatusMessageWrapper : public T, public StatusMessageSource
{
public:
    template <typename... Args>
    explicit StatusMessageWrapper (Args&&... args) : T (std::forward<Args> (args)...) {}

    juce::String getStatusMessage() const override
    {
        if (statusMessageProvider)
            return statusMessageProvider();
        return statusMessage;
    }

    void setStatusMessage (const juce::String& text) { statusMessage = text; }

    void setStatusMessageProvider (std::function<juce::String()> provider)
    {
        statusMessageProvider = std::move (provider);
    }

private:
    juce::String statusMessage;
    std::function<juce::String()> statusMessageProvider;
};

// A toggle whose status text follows its current state.
class StatusToggleButtonWithState : public StatusMessageWrapper<juce::ToggleButton>
{
public:
    using StatusMessageWrapper<juce::ToggleButton>::StatusMessageWrapper;

    void setStateMessages (const juce::String& newOffMessage, const juce::String& newOnMessage)
    {
        offMessage = newOffMessage;
        onMessage = newOnMessage;
        setStatusMessageProvider ([this] { return getToggleState() ? onMessage : offMessage; });
    }

protected:
    // Toggled by a click, the host or a refresh: the status line shows the other text at once.
    void buttonStateChanged() override
    {
        StatusMessageWrapper<juce::ToggleButton>::buttonStateChanged();
        notifyStatusMessageChanged (*this);
    }

private:
    juce::String offMessage;
    juce::String onMessage;
};
