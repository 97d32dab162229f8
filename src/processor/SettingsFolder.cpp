#include "SettingsFolder.h"

juce::File locateSettingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("CorvalinPlugin");
}

// Defined in dependency order: within one file, initialisation follows definition order.
const juce::File userPresetFolder = locateSettingsFolder();
const juce::String presetFileExtension = "xml";
const juce::File harmonyPresetFolder = userPresetFolder.getChildFile ("Harmonies");
const juce::String harmonyPresetFileExtension = "xml";
