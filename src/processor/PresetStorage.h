#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Factory presets (embedded) and user presets (files in userPresetFolder). A preset is a
// "GlobalState" document. Documents handed out here are migrated to the current version and
// repaired; a document that cannot be one is refused as an invalid tree. Message thread.

// Display names of the factory presets ("Overtone Series 1"), in selector order.
juce::StringArray getFactoryPresetNames();

// The factory preset of that name (trailing blanks and a trailing " *" dirty mark ignored;
// otherwise exact), or an invalid tree when there is none.
juce::ValueTree loadFactoryPreset (const juce::String& presetName);

// The factory preset "Overtone Series 1".
juce::ValueTree loadDefaultPreset();

// Names of the user preset files, in directory order. Names that could not be loaded again
// (see resolvePresetFile) are left out.
juce::StringArray getUserPresetNames();

// The user preset file of that name (a trailing " *" dirty mark ignored), or an invalid tree
// when the name is refused or the file is missing, unreadable or not a "GlobalState" document.
juce::ValueTree loadUserPreset (const juce::String& presetName);

// Writes the document as the user preset of that name, replacing an existing one in one step.
// Fails, with a message for the user, when the name is refused, the folder cannot be created
// or the file cannot be written.
juce::Result saveUserPreset (const juce::String& presetName, const juce::ValueTree& document);

// Removes the user preset file of that name. A missing file is not an error.
juce::Result deleteUserPreset (const juce::String& presetName);

// The file a user preset of that name lives in, when the name is acceptable.
juce::Result getUserPresetFile (const juce::String& presetName, juce::File& fileOut);
