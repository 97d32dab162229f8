/*
 * Builds the harmony selector's items, finds the item for a stored harmony id, and folds grid rows
 * when the chord count drops. Item ids carry the meaning: built-ins from 1 in list order, presets
 * from firstHarmonyPresetItemId by list index, and customHarmonyItemId for the custom entry.
 */
#include "HarmonyItems.h"

#include "music/Constants.h"

#include <algorithm>

void fillHarmonyItems (juce::ComboBox& selector, const juce::StringArray& presetNames)
{
    selector.clear (juce::dontSendNotification);

    for (int i = 0; i < harmonicTypeNames.size(); ++i)
        selector.addItem (harmonicTypeNames[i], i + 1);

    if (! presetNames.isEmpty())
    {
        selector.addSeparator();

        for (int i = 0; i < presetNames.size(); ++i)
            if (presetNames[i].isNotEmpty())
                selector.addItem (presetNames[i], firstHarmonyPresetItemId + i);
    }

    selector.addSeparator();
    selector.addItem ("Custom Harmony...", customHarmonyItemId);
}

int findHarmonyItemId (const juce::ComboBox& selector, const juce::String& harmonicTypeId,
                       const juce::String& presetName)
{
    if (harmonicTypeId.isEmpty())
        return 0;

    // A built-in id maps to its index plus one, the same ids the fill gave it.
    if (const auto index = harmonicTypeIds.indexOf (harmonicTypeId); index >= 0)
        return index + 1;

    if (! harmonicTypeId.startsWith ("custom_") || presetName.isEmpty())
        return 0;

    // Matches by the shown text, skipping built-in ids and the custom entry.
    for (int i = 0; i < selector.getNumItems(); ++i)
        if (const auto id = selector.getItemId (i); id >= firstHarmonyPresetItemId && id != customHarmonyItemId
                                                   && selector.getItemText (i) == presetName)
            return id;

    return 0;
}

CellGrid remapCellRows (const CellGrid& cells, int oldChordCount, int newChordCount)
{
    if (newChordCount >= oldChordCount)
        return cells;

    if (newChordCount <= 0)
        return {};

    // Rows repaired from outside documents may differ in length: size to the longest.
    size_t width = 0;
    for (const auto& row : cells)
        width = std::max (width, row.size());

    CellGrid result ((size_t) newChordCount, std::vector<bool> (width, false));

    // Rows beyond oldChordCount are dropped.
    for (size_t i = 0; i < cells.size() && (int) i < oldChordCount; ++i)
    {
        // Row i stays in place, or lands on the last row once i reaches newChordCount - 1. For
        // example, folding 5 rows into 3 keeps rows 0 and 1 and ORs rows 2, 3 and 4 into row 2.
        auto& target = result[(size_t) std::min ((int) i, newChordCount - 1)];

        for (size_t d = 0; d < cells[i].size(); ++d)
            if (cells[i][d])
                target[d] = true;
    }

    return result;
}
