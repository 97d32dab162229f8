#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// Swing patterns in menu order, one digit per pulse of a beat; the first entry of each list is
// the straight pattern. Created at library load; read-only from any thread afterwards.
extern const juce::StringArray swingPatterns3; // beats of three pulses
extern const juce::StringArray swingPatterns4; // beats of four pulses

// Where each pulse of a beat starts, as a fraction of the beat: 0 followed by the running sums
// of the digit weights ("212" gives 0, 0.4, 0.6), each read by patternDigitValue: other
// characters are skipped and a 0 weighs like a 1, so a pulse never has zero length and the sum
// is never zero. Empty when the text has no digit. The engine's clock reads these.
std::vector<double> getSwingPulseOnsets (const juce::String& swing);
