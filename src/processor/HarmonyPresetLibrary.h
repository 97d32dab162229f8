#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Reading of the user's harmony presets ("HarmonyPreset" documents in harmonyPresetFolder).
// Every call reads the disk; nothing is cached here (CustomHarmonyCache keeps what the state
// needs). Message thread.

// Names of the harmony presets, sorted ignoring case.
juce::StringArray getHarmonyPresetNames();

// Reads the preset of that name: its id (left alone when the file has none) and its chords in
// file order. Returns false, leaving both outputs untouched, when the name is refused, the file
// is missing or unreadable, its root is not "HarmonyPreset", or a chord holds a note outside
// 0..11 (or the harmony is too large to be one).
bool loadHarmonyPreset (const juce::String& presetName, juce::String& idOut,
                        std::vector<std::vector<int>>& chordsOut);

// Name of the first preset (in directory order) whose id is exactly id, or empty.
juce::String findHarmonyPresetName (const juce::String& id);

// Chords of the preset with that id, or none.
std::vector<std::vector<int>> getCustomHarmonyChords (const juce::String& id);

// Counts the changes this process made to the harmony preset folder (saves, deletions), so that
// caches of what the folder holds know when they are stale. Anything that writes or removes a
// preset file calls noteHarmonyPresetsChanged afterwards, with the id it wrote (empty after a
// deletion), which also tells every HarmonyPresetWatch. Message thread.
juce::uint32 getHarmonyPresetGeneration() noexcept;
void noteHarmonyPresetsChanged (const juce::String& writtenId = {});

// Calls its function after every save or deletion of a harmony preset in this process, with the
// id written (empty after a deletion). Every editor window of the process keeps one, since they
// share the preset folder. Message thread: made, destroyed and called there.
class HarmonyPresetWatch
{
public:
    explicit HarmonyPresetWatch (std::function<void (const juce::String& writtenId)> onChange);
    ~HarmonyPresetWatch();

private:
    friend void noteHarmonyPresetsChanged (const juce::String&);
    std::function<void (const juce::String&)> callback;

    JUCE_DECLARE_NON_COPYABLE (HarmonyPresetWatch)
};

// Limits of a harmony that a preset file may describe.
constexpr int maxHarmonyChords = 64;
constexpr int maxNotesPerChord = 12;
