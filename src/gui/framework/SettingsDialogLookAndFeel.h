#pragma once

#include "CustomLookAndFeel.h"

// Draws the settings tab's sync toggle with a round tick box.
class SettingsDialogLookAndFeel : public CustomLookAndFeel
{
public:
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isHighlighted, bool isDown) override;
};
