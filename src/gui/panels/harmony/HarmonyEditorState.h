#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <set>
#include <vector>

// What the harmony editor edits in place: six chord slots (semitones above the tonic,
// ascending, no repeats; empty = empty slot), the keyboard selection, the slot being edited and
// the harmony preset being edited. The main window keeps it, so it outlives the dialog.
struct HarmonyEditorState
{
    std::array<std::vector<int>, 6> chordSlots;
    std::set<int> selectedNotes;
    int selectedSlot = 0;
    juce::String presetId;   // "custom_" followed by digits, empty when none
    juce::String presetName; // the preset's file name without extension, empty when none

    void clear()
    {
        for (auto& slot : chordSlots)
            slot.clear();
        selectedNotes.clear();
        selectedSlot = 0;
        presetId.clear();
        presetName.clear();
    }
};
