#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// Readers for the texts of the shared state that the engine turns into numbers. They never
// return 0, NaN or infinity where the clock would divide by them; bad texts fall back.
// Message thread (the engine's tree callbacks) and tests.

// "a/b" or a plain number; anything that is not a finite positive ratio gives 1.
double parseTempoMultiplier (const juce::String& text);

// One onset per decimal digit, each the running sum of the digit weights before it over their
// total, the weights read by patternDigitValue (a 0 weighs like a 1): "212" gives 0, .4, .6.
// No digit gives no pulse.
std::vector<double> pulseOnsetsFromSwing (const juce::String& swing);

// One flag per pulse of an expanded clave text (blanks and brackets already resolved): every
// digit is a group of patternDigitValue pulses (a 0 is a group of one) starting with a true
// flag; other characters are skipped. The flags are rotated left by `displacement` (negative counts backwards).
std::vector<bool> claveOnsetsFromExpandedClave (const juce::String& expandedClave, int displacement);

// One flag per character: true for "1", false for anything else.
std::vector<bool> parseFlagPattern (const juce::String& text);
