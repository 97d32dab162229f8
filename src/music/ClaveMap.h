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
