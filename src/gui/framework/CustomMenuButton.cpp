#include "CustomMenuButton.h"

void CustomMenuButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto& lf = getLookAndFeel();

    // A stand-in combo box lets the look-and-feel draw the box exactly as it draws real ones.
    juce::ComboBox box;
    box.setSize (getWidth(), getHeight());
    box.setEnabled (isEnabled());
    for (auto id : { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                     juce::ComboBox::arrowColourId, juce::ComboBox::textColourId })
        box.setColour (id, findColour (id));

    lf.drawComboBox (g, getWidth(), getHeight(), false, 0, 0, 0, 0, box);

    g.setColour (findColour (juce::ComboBox::textColourId));
    g.setFont (lf.getComboBoxFont (box));
    g.drawFittedText (getButtonText(), juce::Rectangle<int> (6, 0, juce::jmax (0, getWidth() - 42), getHeight()),
                      juce::Justification::centredLeft, 1);
}
