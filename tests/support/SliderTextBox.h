#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The label a slider shows its value in and opens for typing; null when it has no text box.
inline juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}
