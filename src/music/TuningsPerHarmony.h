#pragma once

#include <juce_core/juce_core.h>
#include <unordered_map>
#include <vector>

// One tuning that suits a harmony.
struct HarmonyTuning
{
    juce::String tuningName; // "12edo" or the name of a tuning preset
    bool mayContainWolfIntervals = false;
};

// Built-in harmonic-type id -> the tunings that fit it, "12edo" first. Created at library load;
// read-only from any thread afterwards.
extern const std::unordered_map<juce::String, std::vector<HarmonyTuning>> harmonyTunings;

// A copy of the list for this exact id; empty for ids without one (custom harmonies, "").
std::vector<HarmonyTuning> getTuningsForHarmony (const juce::String& harmonicTypeId);
