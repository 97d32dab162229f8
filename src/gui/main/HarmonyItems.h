#pragma once

#include "processor/SharedState.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The harmony selector's items, how it finds the stored harmony among them, and how the grid
// rows fold when a harmony with fewer chords is chosen. Message thread.

constexpr int customHarmonyItemId = 9999;
constexpr int firstHarmonyPresetItemId = 17;

// The sixteen built-in harmonies (ids 1 to 16); when presetNames is not empty a separator and
// one item per preset name (ids from 17 in list order; an empty name keeps its id but adds no
// item); then a separator and "Custom Harmony...". Clears first, without notification.
void fillHarmonyItems (juce::ComboBox& selector, const juce::StringArray& presetNames);

// Id of the item that shows harmonicTypeId: its built-in item, or for a user harmony the item
// named presetName (the name of the preset holding that id). 0 when the id is empty, unknown,
// or names a preset that is gone or not listed.
int findHarmonyItemId (const juce::ComboBox& selector, const juce::String& harmonicTypeId,
                       const juce::String& presetName);

// Folds the rows for a harmony of fewer chords: rows from newChordCount - 1 on are merged into
// the last remaining row, flags combined. A harmony of as many or more chords keeps the rows
// (the grid adds the missing ones). Every row of the result is as long as the longest row.
CellGrid remapCellRows (const CellGrid& cells, int oldChordCount, int newChordCount);
