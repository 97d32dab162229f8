#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Harmony ids that the numbers 1 to 15 of the legacy "harmonicType" stand for (number 1 first).
// Not indexes into today's harmonic-type list, which gained an entry since.
const juce::StringArray& getLegacyHarmonicTypeIds();

// Brings a "GlobalState" document of any older version to version 2, in place, and returns it
// (the same shared tree). An invalid tree gives an invalid tree. Message thread only.
juce::ValueTree migrateState (juce::ValueTree document);
