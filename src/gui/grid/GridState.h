#pragma once

#include "processor/SharedState.h"

#include <vector>

// The grid's edited model, copied by value: what the grid container writes back to the shared
// state ("cellStates", "rhythmicDisplacement") and the parameter tree (marker positions).
// Cells are kept at stored positions (the clave cycle before displacement); rows may be missing
// or short, and missing cells count as unset. Markers and mutes are display columns.
struct GridState
{
    CellGrid cells;
    int rhythmicDisplacement = 0;
    int fixedEndingPosition = 0;
    int fixedBeginningPosition = 0;
    std::vector<bool> mutedColumns;

    bool operator== (const GridState& other) const
    {
        return cells == other.cells && rhythmicDisplacement == other.rhythmicDisplacement
            && fixedEndingPosition == other.fixedEndingPosition
            && fixedBeginningPosition == other.fixedBeginningPosition && mutedColumns == other.mutedColumns;
    }

    bool operator!= (const GridState& other) const { return ! operator== (other); }
};
