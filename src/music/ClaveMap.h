#pragma once

#include <juce_core/juce_core.h>
#include <map>

// What a divisions choice offers: its beat size and its clave patterns in menu order.
struct ClaveEntry
{
    bool threePulseBeats = false; // false: beats of four pulses
    juce::StringArray patterns;
};

// Keyed by the division texts of divisionNames. Created at library load; read-only from any
// thread afterwards.
extern const std::map<juce::String, ClaveEntry> claveMap;

// The entry of a divisions text, or nullptr for a text that is not one of the sixteen (for
// example from a damaged state).
const ClaveEntry* findClaveEntry (const juce::String& divisions);

// The swing list the selector offers for a divisions text: swingPatterns3 for beats of three
// pulses, swingPatterns4 otherwise (also for an unknown text).
const juce::StringArray& getSwingPatternsFor (const juce::String& divisions);
