#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// One built-in harmony: its chords in grid order, each a list of pitch classes above the tonic.
// The order of the chords and of the notes inside a chord is part of the data.
struct HarmonicType
{
    juce::String id;
    std::vector<std::vector<int>> chords;
};

// The sixteen built-in harmonies, parallel to harmonicTypeIds and harmonicTypeNames.
// Created at library load; read-only from any thread afterwards.
extern const std::vector<HarmonicType> harmonicTypes;

// The record with this exact id, or nullptr (also for "custom_" ids and the empty id).
const HarmonicType* findHarmonicType (const juce::String& id);
