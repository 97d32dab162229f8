/*
 * Rewrites a grid of chord-by-division flags so that each clave group belongs to a single chord.
 * applyClaveToCells works on a copy and walks the groups from left to right with a running start.
 * It counts from the input cells but writes into the copy, and it keeps a broken flag that, once
 * set, makes every later group be cleared. applyClaveToStoredCells reads the groups, grid and
 * chord count from the shared state and writes the result back.
 */
#include "ApplyClaveToCells.h"

#include <algorithm>
#include <optional>

namespace
{
// The bounds checks let callers ask about negative indices or positions beyond a short row and get
// false instead of an out-of-range read.
bool isSet (const CellGrid& cells, int row, int division)
{
    return row >= 0 && (size_t) row < cells.size() && division >= 0 && (size_t) division < cells[(size_t) row].size()
           && cells[(size_t) row][(size_t) division];
}

// Rows added for chords the stored grid does not hold yet are as wide as the widest row, so the
// grid stays rectangular.
void setFlag (CellGrid& cells, int row, int division, bool value)
{
    // Example: if the rows are 4 and 6 wide and row 3 is written, new rows 2 and 3 are added, each
    // with 6 cleared flags.
    if ((size_t) row >= cells.size())
    {
        size_t width = 0;
        for (const auto& existing : cells)
            width = std::max (width, existing.size());

        cells.resize ((size_t) row + 1, std::vector<bool> (width, false));
    }

    auto& flags = cells[(size_t) row];

    // A short row grows only as far as the division being written, so rows other than new ones can
    // stay ragged.
    if ((size_t) division >= flags.size())
        flags.resize ((size_t) division + 1, false);

    flags[(size_t) division] = value;
}

// When a division has several chords set, the lowest-indexed row is the one that counts.
std::optional<int> lowestSetRow (const CellGrid& cells, int division, int numChords)
{
    for (int r = 0; r < numChords; ++r)
        if (isSet (cells, r, division))
            return r;

    return std::nullopt;
}
} // namespace

CellGrid applyClaveToCells (const CellGrid& cells, const std::vector<int>& groups, int numChords)
{
    auto result = cells;
    int start = 0;
    bool broken = false;

    for (const auto length : groups)
    {
        const auto end = start + length;

        if (broken)
        {
            // Once the pattern has broken off, every chord's flags across this group are cleared.
            if (length > 0 && numChords > 0)
                for (int r = 0; r < numChords; ++r)
                    for (int d = start; d < end; ++d)
                        setFlag (result, r, d, false);
        }
        else if (numChords <= 0)
        {
            // With no chords there is nothing to count, so the pattern breaks; later groups then
            // write nothing either, and the result equals the input.
            broken = true;
        }
        else
        {
            std::vector<int> counts ((size_t) numChords, 0);
            bool anySet = false;

            for (int d = start; d < end; ++d)
                if (const auto row = lowestSetRow (cells, d, numChords))
                {
                    ++counts[(size_t) *row];
                    anySet = true;
                }

            // A group with no set cell is left as it is in the result, and every group after it
            // will be cleared.
            if (! anySet)
            {
                broken = true;
            }
            else
            {
                // The winner starts as the row of the group's first division, with that row's
                // count, and only a strictly greater count replaces it. Example: with counts of 2
                // and 2 and the first division set in row 1, row 1 wins. If the first division is
                // unset, the winner starts at row 0 with count 0, so the lowest row with the top
                // count wins.
                const auto firstRow = lowestSetRow (cells, start, numChords);
                int winner = firstRow.value_or (0);
                int winnerCount = firstRow ? counts[(size_t) *firstRow] : 0;

                for (int r = 0; r < numChords; ++r)
                    if (counts[(size_t) r] > winnerCount)
                    {
                        winner = r;
                        winnerCount = counts[(size_t) r];
                    }

                // Every division of the group is rewritten: true for the winner and false for
                // every other chord.
                for (int d = start; d < end; ++d)
                    for (int r = 0; r < numChords; ++r)
                        setFlag (result, r, d, r == winner);
            }
        }

        start = end;
    }

    return result;
}

void applyClaveToStoredCells (SharedState& state)
{
    const auto groups = state.getClaveGroups();

    // When there are no groups, nothing is written back.
    if (! groups.empty())
        state.setCellStates (applyClaveToCells (state.getCellStates(), groups, state.getNumChords()));
}
