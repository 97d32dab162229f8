#pragma once

#include <juce_core/juce_core.h>

// The user guide is installed beside each plug-in binary: inside the VST3 bundle's Resources
// folder, and in a folder next to the CLAP module. It is found from wherever the host loaded us,
// so a plug-in moved to another folder with its guide still finds it.
namespace UserGuide
{
// Name of the guide's folder next to a plain module (the CLAP file), and of the document in it.
inline constexpr const char* folderName = "CorvalinUserGuide";
inline constexpr const char* documentName = "UserGuide.html";

// Where the guide belongs for a module at `module`: Contents/Resources/UserGuide/ of a VST3
// bundle whose binary lies in Contents/<architecture>/, else <module's folder>/CorvalinUserGuide/.
juce::File locateFor (const juce::File& module);

// The guide of the binary this code was loaded from (it may not exist).
juce::File locate();

// The link the help entries open: "file:" and the guide's full path.
juce::String link();
} // namespace UserGuide
