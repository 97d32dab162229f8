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

    // The chords as last opened, loaded or saved, packed in slot order (a file holds no empty
    // slots), and how many chords the file holds: more than six cannot all be shown, and saving
    // under its name would drop some.
    std::vector<std::vector<int>> savedChords;
    int savedChordCount = 0;

    void clear();

    // Empties the slots and fills them from a harmony's chords (slot i = chord n - 1 - i, at most
    // six), each as sorted pitch classes 0..11 without repeats; records them as the saved slots.
    void fillSlots (const std::vector<std::vector<int>>& chords);

    int getSlotCount() const;
    // The non-empty slots, slot 0 first.
    std::vector<std::vector<int>> getChordsInSlotOrder() const;
    // Compared packed: an emptied slot between filled ones changes nothing that a file holds.
    bool slotsDifferFromSaved() const { return getChordsInSlotOrder() != savedChords; }
    // Chords that closing the editor would lose: the slots hold some and differ from the saved ones.
    bool hasUnsavedChords() const { return getSlotCount() > 0 && slotsDifferFromSaved(); }
    // Chords of the file beyond the six shown, which a save under its own name would drop.
    // Chords the user removed from the slots are not counted: dropping them is the point.
    int getChordsLostBySave() const { return juce::jmax (0, savedChordCount - (int) savedChords.size()); }
    // Records chords (slot order, no empty ones) as what the preset file now holds.
    void markSaved (const std::vector<std::vector<int>>& chords);
};
