#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <vector>

// A built-in tuning: the pitch of every pitch class above the tonic, in cents.
struct TuningPreset
{
    juce::String name; // stored in "tuningPreset"; unique, case-sensitive
    std::array<double, 12> cents {};
    juce::String description;
};

// The eight built-in tunings in menu order; built on first use (thread-safe), then read-only.
// Twelve-tone equal temperament is not among them: it is the empty "tuningPreset".
const std::vector<TuningPreset>& getTuningPresets();

// The preset with exactly this name, or nullptr.
const TuningPreset* findTuningPreset (const juce::String& name);
