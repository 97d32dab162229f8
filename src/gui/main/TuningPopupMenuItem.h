#pragma once

#include "gui/framework/StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One tuning in the tuning menu. Clicking it chooses it and closes the menu; while it is
// highlighted its description goes to the main window's status bar.
class TuningPopupMenuItem : public juce::PopupMenu::CustomComponent,
                            public StatusMessageSource
{
public:
    TuningPopupMenuItem (const juce::String& label, const juce::String& description, bool ticked);

    void paint (juce::Graphics&) override;
    void getIdealSize (int& width, int& height) override;
    juce::String getStatusMessage() const override { return description; }

    const juce::String& getLabel() const noexcept { return label; }
    bool isTicked() const noexcept { return ticked; }

    // Called from paint when the row has just become highlighted. The owner holds only weak
    // references in it: the menu may outlive the window.
    std::function<void (TuningPopupMenuItem&)> onHighlighted;

private:
    juce::String label;
    juce::String description;
    bool ticked = false;
    bool wasHighlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningPopupMenuItem)
};
