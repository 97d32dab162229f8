#pragma once

#include "ClapTestHost.h"

#include <optional>
#include <string>
#include <vector>

// The instance's state as a host saves and loads it through the state extension, as the XML text
// inside the plug-in's framing, so a test can read or change what a project would carry.

// What a save writes; none when the plug-in refuses to save or writes no framed document.
std::optional<std::string> savedStateText (const ClapInstance& instance);

// The attribute of the first element with that tag in a save, as the stored state has it.
std::optional<std::string> storedAttribute (const ClapInstance& instance, const std::string& tag, const std::string& name);

// Loads the text framed as the plug-in's state, then serves the host's main loop a moment for
// what the plug-in finishes there. False when the plug-in refused the load.
bool loadStateText (ClapInstance& instance, const std::string& xml);

struct StateSetting
{
    std::string tag, name, value;
};

// Loads the instance's own state back with some attributes changed (or added), as a project
// would carry them. False when an element is missing or the load was refused.
bool loadChanged (ClapInstance& instance, const std::vector<StateSetting>& settings);
