#pragma once

#include <juce_core/juce_core.h>

// Where the user's presets and harmony presets live. Fixed when the library is loaded, before
// any instance exists; a later change of the environment does not move them. Read-only
// afterwards, message thread.
extern const juce::File userPresetFolder;
extern const juce::String presetFileExtension;        // without the dot
extern const juce::File harmonyPresetFolder;
extern const juce::String harmonyPresetFileExtension; // without the dot

// The settings folder as the current environment gives it: JUCE's user application data folder
// (the "XDG_CONFIG_HOME" line of ~/.config/user-dirs.dirs when it names an existing folder,
// else ~/.config) joined with "CorvalinPlugin".
juce::File locateSettingsFolder();
