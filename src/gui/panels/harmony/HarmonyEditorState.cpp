/*
 * Holds the harmony editor's six chord slots and the record of what the preset file last held,
 * from which the dialog's unsaved and lost-chord checks are computed. fillSlots loads a harmony in
 * reverse into the slots and then marks it saved; markSaved updates that record after a save.
 */
#include "gui/panels/harmony/HarmonyEditorState.h"

void HarmonyEditorState::clear()
{
    for (auto& slot : chordSlots)
        slot.clear();
    savedChords.clear();
    savedChordCount = 0;
    selectedNotes.clear();
    selectedSlot = 0;
    presetId.clear();
    presetName.clear();
}

void HarmonyEditorState::fillSlots (const std::vector<std::vector<int>>& chords)
{
    for (auto& slot : chordSlots)
        slot.clear();

    const auto count = (int) chords.size();
    for (int i = 0; i < juce::jmin (count, numSlots); ++i)
    {
        // Built-in harmonies list notes in voicing order ({4, 0}); a slot holds a sorted set.
        std::set<int> notes;
        // The order is reversed. With 3 chords, slot 0 takes chord 2 and slot 2 takes chord 0.
        // With 8 chords, slots 0..5 take chords 7..2.
        for (const auto note : chords[(size_t) (count - 1 - i)])
            notes.insert (((note % 12) + 12) % 12);
        chordSlots[(size_t) i].assign (notes.begin(), notes.end());
    }

    savedChords = getChordsInSlotOrder();
    // The full count, not the six kept, so 8 chords leave getChordsLostBySave at 2.
    savedChordCount = count;
}

int HarmonyEditorState::getSlotCount() const
{
    int count = 0;
    for (const auto& slot : chordSlots)
        if (! slot.empty())
            ++count;
    return count;
}

std::vector<std::vector<int>> HarmonyEditorState::getChordsInSlotOrder() const
{
    std::vector<std::vector<int>> chords;
    for (const auto& slot : chordSlots)
        if (! slot.empty())
            chords.push_back (slot);
    return chords;
}

void HarmonyEditorState::markSaved (const std::vector<std::vector<int>>& chords)
{
    savedChords = chords;
    savedChordCount = (int) chords.size();
}
