/*
 * Keeps one looked-up entry, rereading the preset folder only when the id or the preset generation
 * differs from the cached pair.
 */
#include "CustomHarmonyCache.h"

#include "HarmonyPresetLibrary.h"

const CustomHarmonyCache::Entry& CustomHarmonyCache::lookup (const juce::String& id)
{
    const auto generation = getHarmonyPresetGeneration();

    if (filled && id == cachedId && generation == cachedGeneration)
        return entry;

    ++diskReads;
    entry = {};
    entry.name = findHarmonyPresetName (id);

    if (entry.name.isNotEmpty())
    {
        juce::String ignoredId;
        // An unreadable preset stays cached with its name and no chords.
        if (! loadHarmonyPreset (entry.name, ignoredId, entry.chords))
            entry.chords.clear();
    }

    cachedId = id;
    cachedGeneration = generation;
    filled = true;
    return entry;
}
