#include "MessageDialog.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"

MessageDialog::MessageDialog (const juce::String& title, const juce::String& message,
                              const juce::String& confirmText, const juce::String& cancelText)
    : Dialog (title, confirmText, cancelText)
{
    addAndMakeVisible (messageLabel);
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (fonts->regular13Font);
    messageLabel.setColour (juce::Label::textColourId, style->getColour ("dialogTextColour"));

    setSize (450, 250);
}

void MessageDialog::resized()
{
    Dialog::resized();

    const auto area = getContentArea();
    // The label sits half a button row lower than the middle, so the message reads as centred
    // between the title and the buttons.
    const int shift = margin + buttonHeight;
    messageLabel.setBounds (area.getX() + 15,
                            area.getY() + 10 + shift / 2,
                            juce::jmax (0, area.getWidth() - 30),
                            juce::jmax (0, juce::jmax (0, area.getHeight() - 20) - shift));
}
