#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Writing of harmony presets, the counterpart of HarmonyPresetLibrary. Message thread.
class HarmonyPresetWriter
{
public:
    // Id to save under: the id of the preset open in the harmony editor when the harmony is saved
    // again under that preset's name, otherwise a new "custom_" id from the current time (made
    // unique among the existing presets).
    static juce::String chooseId (const juce::String& openPresetId, const juce::String& openPresetName,
                                  const juce::String& saveName);

    // Writes the preset file for `name` (trimmed), replacing an existing one in one step; creates
    // the folder when missing. `slots` are the chords in slot order, slot 0 first; the file holds
    // them last slot first, which is the harmony's own order, so a preset read back and laid
    // into slots from the end comes back in the same slots. Fails with a message for the user
    // when the name is refused, a note lies outside 0..11, or the file cannot be written.
    static juce::Result save (const juce::String& name, const juce::String& id,
                              const std::vector<std::vector<int>>& slots);

    // Removes the preset file for `name`. A missing file is not an error; a refused name or a
    // file that cannot be deleted is, with a message for the user.
    static juce::Result remove (const juce::String& name);

    // Whether the name may name a preset file (the check save and remove make), with the reason
    // when it may not.
    static juce::Result checkName (const juce::String& name);

    // Whether a preset file of that name exists; false for a refused name.
    static bool exists (const juce::String& name);

    // The document that save writes.
    static std::unique_ptr<juce::XmlElement> createDocument (const juce::String& name, const juce::String& id,
                                                             const std::vector<std::vector<int>>& slots);
};
