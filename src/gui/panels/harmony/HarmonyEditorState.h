#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <set>
#include <vector>

// What the harmony editor edits, kept by the main window so it outlives the dialog. Slot i is
// grid row i from the top, so a harmony's chord list fills the slots from its last chord.
// Message thread only.
struct HarmonyEditorState
{
    static constexpr int numSlots = 6;

    std::array<std::vector<int>, numSlots> chordSlots; // semitones above the tonic, ascending, no repeats
    std::set<int> selectedNotes;                       // the keyboard selection
    int selectedSlot = 0;
    juce::String presetId;
    juce::String presetName;

    // The slots as the preset file holds them (after a load or a save), and how many chords the
    // file holds: more than six cannot all be shown, and saving under its name would drop some.
    std::array<std::vector<int>, numSlots> savedSlots;
    int savedChordCount = 0;

    void clear();

    // Empties the slots and fills them from a harmony's chords (slot i = chord n - 1 - i, at most
    // six), each as sorted pitch classes 0..11 without repeats; records them as the saved slots.
    void fillSlots (const std::vector<std::vector<int>>& chords);

    int getSlotCount() const;
    // The non-empty slots, slot 0 first.
    std::vector<std::vector<int>> getChordsInSlotOrder() const;
    bool slotsDifferFromSaved() const { return chordSlots != savedSlots; }
    // Chords of the file that a save of the slots under its own name would drop.
    int getChordsLostBySave() const { return juce::jmax (0, savedChordCount - getSlotCount()); }
    void markSaved();
};
