#pragma once

#include "processor/SharedState.h"

#include <vector>

// Re-lays the grid on clave groups so that each group holds a single chord. Groups are runs of
// divisions from division 0. In each group the row set at most divisions wins (counting each
// division for its lowest set row; the row of the group's first division wins ties) and fills
// the whole group. A group without any set cell stays as it is and every later group is cleared:
// the pattern has broken off. Rows or flags the cells do not hold count as unset; the result
// grows rows (cleared) where it must write.
CellGrid applyClaveToCells (const CellGrid& cells, const std::vector<int>& groups, int numChords);

// Re-lays the stored grid of the state on its stored clave's groups; nothing when the clave has
// no groups (none chosen, or no divisions).
void applyClaveToStoredCells (SharedState& state);
