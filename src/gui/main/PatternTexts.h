#pragma once

#include <juce_core/juce_core.h>

class APVTS;

// Accent and tie marks are per-instance texts on the parameter tree, one "0" or "1" per
// division. Every writer goes through these, so the stored form stays the same everywhere.

// The pattern repeated from its start or cut to exactly `length` characters; an empty pattern
// gives `length` zeros, a length of 0 or less an empty text.
juce::String repeatPatternToLength (const juce::String& pattern, int length);

// Store the text on the parameter tree's state (no undo); an unchanged text notifies nobody.
void storeAccentPattern (APVTS& parameters, const juce::String& pattern);
void storeTiePattern (APVTS& parameters, const juce::String& pattern);
