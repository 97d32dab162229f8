#pragma once

#include <juce_core/juce_core.h>

class CorvalinAudioProcessor;
class SharedState;

// Loading a preset chosen in the preset selector into the processor. Message thread.
namespace presetload
{
// Where the chosen preset lives. A user preset may carry a factory preset's name, so an item
// of the list says which one it is; only a typed name is looked up, factory presets first.
enum class Source
{
    factory,
    user,
    byName,
};

// The preset's own name from what the selector shows: trailing blanks and a " *" mark removed.
juce::String presetNameFromShownText (const juce::String& shownText);

// Whether the state's preset is a user preset file: marked so when it was loaded from or saved
// as one (a factory preset's name may also be a user file's), and any other name that is not
// a factory preset's. Empty names are no preset.
bool isUserPresetLoaded (const SharedState& state);

// Loads the preset with processing paused and without marking anything modified, keeps the
// instance-sync setting, refreshes the engine, then stores the name as "preset" (marked as a
// user preset when it came from the user's file) and clears "dirty". A preset that cannot be
// read changes nothing (neither the setting nor "preset" and "dirty") and fails with a message
// for the user.
juce::Result loadPreset (CorvalinAudioProcessor& processor, const juce::String& shownText, Source source);
} // namespace presetload
