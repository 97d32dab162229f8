#pragma once

#include <juce_graphics/juce_graphics.h>

// Renders a status text: words between asterisks in the bold font, "\*" as a literal asterisk.
juce::AttributedString makeStatusMessageText (const juce::String& message);
