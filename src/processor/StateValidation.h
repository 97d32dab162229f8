#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Documents from outside (host state, preset files, pasted settings) may be malformed. These
// routines repair a freshly read document before anything is applied, so a load is never half
// done: a value that cannot be read, or lies outside what the system can play, is removed and
// its reader falls back to its documented default. Unknown properties and children are kept.

// A "SharedState" tree: typed values checked, child elements dropped (the tree has none).
void repairSharedState (juce::ValueTree& sharedState);

// A "Parameters" tree: the per-instance properties checked; a "PARAM" child whose id is not a
// plain identifier, or of one of our parameters with a value that is not a finite number, is
// removed (the parameter then keeps its current value), a value outside the parameter's range
// is clamped into it. Entries with other well-formed ids are kept for newer versions.
void repairParameterState (juce::ValueTree& parameterState);

// A "GlobalState" document read from outside, made ready to load: migrated to the current
// version and repaired. An invalid tree when it is refused (not a "GlobalState" document).
juce::ValueTree prepareLoadedDocument (juce::ValueTree document);

// A whole "GlobalState" document: false (refuse it whole) when the root is anything else;
// otherwise repairs its "Parameters" and "SharedState" children and returns true.
bool validateGlobalState (juce::ValueTree& document);
