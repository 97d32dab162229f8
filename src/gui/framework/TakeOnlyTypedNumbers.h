#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a slider take from its text box, and from assistive technology, only text that spells a
// number. JUCE reads anything else ("abc", an empty box, "12abc") as the number at its start or
// 0, which the range then turns into the minimum: a mistyped tempo would become the slowest.
// Refused text leaves the value as it was and the box shows its text again; a number is taken
// in the slider's own units and brought into its range and interval as before. Replaces the
// slider's text-to-value function, so it is called after any attachment that sets one (the
// parameter attachments' read the same plain numbers). Message thread only.
void takeOnlyTypedNumbers (juce::Slider& slider);
