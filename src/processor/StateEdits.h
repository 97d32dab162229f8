#pragma once

#include <juce_data_structures/juce_data_structures.h>

// How a change of one property of the shared-state tree or the parameter tree counts. Two
// questions share one table: does it edit the loaded preset (the preset's " *" mark), and does
// it edit what the host saves and brings back with its project (the host's "save changes?").
// Message thread.
namespace StateEdits
{
// A host parameter's value: the "value" property of a "PARAM" child of the parameter tree.
bool isParameterValue (const juce::ValueTree& tree, const juce::Identifier& property);

// Not tempo and sync, the window's look and size, MPE output, accents or the stamps. A
// parameter's value counts by its "id" (the "generate" switch does not); whether the processor
// or the user moved it is left to the caller.
bool editsPreset (const juce::ValueTree& tree, const juce::Identifier& property);

// The musical setting and the instance's own stored settings, the user's tempo, sync and accents
// included, and the MPE Mode and bend ranges, which a project brings back with it. Not the host's
// tempo, the window's look and size, the stamps and the "dirty" mark (it only follows other
// changes), nor anything of a parameter's entry: the host sees parameters itself.
bool editsHostState (const juce::ValueTree& tree, const juce::Identifier& property);
} // namespace StateEdits
