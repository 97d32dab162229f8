#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What the harmony preset folder says about one user harmony id ("custom_..."): the preset's
// name and its chords. Looking an id up lists and parses the whole folder, far too slow for the
// editor's timer and state refreshes, so the answer is kept until the id asked for changes or a
// harmony preset is saved or deleted (harmonyPresetGeneration moves). A preset that is missing
// is remembered as missing too. Message thread.
class CustomHarmonyCache
{
public:
    struct Entry
    {
        juce::String name;                    // empty when no preset has that id
        std::vector<std::vector<int>> chords; // empty when the preset is missing or unreadable
    };

    // The entry for id, read from the disk only when id is not the one cached or the presets
    // changed since it was read.
    const Entry& lookup (const juce::String& id);

    // Reads of the disk so far; lets callers prove that a refresh read nothing.
    int getNumDiskReads() const noexcept { return diskReads; }

private:
    juce::String cachedId;
    juce::uint32 cachedGeneration = 0;
    bool filled = false;
    Entry entry;
    int diskReads = 0;
};
