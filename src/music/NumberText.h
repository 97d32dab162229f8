#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// Numbers read from text that comes from outside: typed into the window, stored in a state or a
// preset, spoken by assistive technology. None of these readers overflows on long input.

// Reads a decimal integer from the start of text: leading blanks and a sign allowed, reading
// stops at the first non-digit, 0 when there are no digits. Saturates at the int range.
int parseLeadingInteger (const juce::String& text);

// The finite number the whole text (blanks around it allowed) spells in plain decimal or
// exponent form; none for anything else, "nan", "inf" or a value beyond the double range.
// Outside text is read through this, never through JUCE's number reading, which overflows an
// int on long exponents.
std::optional<double> parseFiniteNumber (const juce::String& text);

// Reads a decimal number from the start of text, as juce::String::getDoubleValue does (leading
// blanks and a sign allowed, 0 when there is none), but without its integer overflow on long
// exponents; huge values give infinity. For texts from outside.
double parseLeadingNumber (const juce::String& text);
