#pragma once

#include <juce_core/juce_core.h>

// Turns note and chord names ("C#/Db") into words a screen reader can say
// ("C sharp or D flat").
juce::String toSpeakableMusicText (const juce::String& text);
