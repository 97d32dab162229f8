#pragma once

#include "gui/framework/Dialog.h"

// A question with a centred message and two buttons ("OK" and "Cancel" unless given): the
// confirmations of the main window and of the harmony editor. Callers size it to their text.
class MessageDialog : public Dialog
{
public:
    MessageDialog (const juce::String& title, const juce::String& message,
                   const juce::String& confirmText = "OK", const juce::String& cancelText = "Cancel");

    void resized() override;

    const juce::Label& getMessageLabel() const noexcept { return messageLabel; }

private:
    juce::Label messageLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageDialog)
};
