#pragma once

#include "StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvalin
{

// A combo box of note names whose accessibility value is spoken as words
// ("C#/Db" is read as "C sharp or D flat" rather than letter by letter).
class AccessibleMusicComboBox : public juce::ComboBox, public StatusMessageSource
{
public:
    AccessibleMusicComboBox();

    juce::String getStatusMessage() const override { return statusMessage; }

    // Public so that the handler can be inspected without a native peer.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::String statusMessage;

    class AccessibleMusicComboBoxHandler : public juce::AccessibilityHandler
    {
    public:
        explicit AccessibleMusicComboBoxHandler (AccessibleMusicComboBox& box);

        juce::String getTitle() const override;
        juce::String getHelp() const override;

        class ValueInterface : public juce::AccessibilityTextValueInterface
        {
        public:
            explicit ValueInterface (AccessibleMusicComboBox& box) : comboBox (box) {}

            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override;
            void setValueAsString (const juce::String&) override {}

        private:
            AccessibleMusicComboBox& comboBox;
        };

    private:
        AccessibleMusicComboBox& comboBox;
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleMusicComboBox)
};

} // namespace corvalin
