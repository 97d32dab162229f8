#pragma once

#include "gui/grid/GridState.h"

#include <juce_core/juce_core.h>

#include <vector>

// The grid's edits as plain functions of the model, so that every gesture (mouse, keys,
// accessibility, buttons) shares one definition and the rules can be checked without a window.
// Stored values are repaired, not normalised: a displacement anywhere in the int range, clave
// groups that do not add up to the division count and short pattern texts are all tolerated.
namespace gridops
{
// value modulo count in 0 .. count-1, for any int value; 0 when count < 1.
int wrap (long long value, int count) noexcept;

// Display column c shows stored position wrap (c + displacement, n).
inline int storedPosition (int column, int displacement, int numColumns) noexcept
{
    return wrap ((long long) column + displacement, numColumns);
}

// Missing rows and positions read as unset.
bool isCellSet (const CellGrid& cells, int row, int position) noexcept;
void setCell (CellGrid& cells, int row, int position, bool value);

// A clave group laid end to end from stored position 0, cut to the grid: positions at or past
// the division count lie outside it.
struct GroupSpan
{
    int index = -1, start = 0, length = 0;
    bool isValid() const noexcept { return index >= 0; }
};

std::vector<GroupSpan> groupSpans (const std::vector<int>& groups, int numColumns);
GroupSpan findGroup (const std::vector<int>& groups, int position, int numColumns);

// Any of the first numRows rows is set somewhere in the group.
bool groupHasChord (const CellGrid& cells, int numRows, const GroupSpan& group);
// Every position of the group plays the chord of `row`: that row set, the other rows cleared.
void fillGroup (CellGrid& cells, int numRows, const GroupSpan& group, int row);

std::vector<bool> resizedFlags (std::vector<bool> flags, int count);
juce::String flagsToText (const std::vector<bool>& flags);

// The row's chord for the column's clave group, and for every earlier group still empty.
GridState selectCell (GridState state, const std::vector<int>& groups, int numRows, int numColumns, int row, int column);
// Clears the column's group and every later one; false (state untouched) when there is nothing
// to clear or the group is the first.
bool clearCellsFromGroup (GridState& state, const std::vector<int>& groups, int numRows, int numColumns, int column);

// Pattern and markers one column left / right, wrapping; the new displacement is stored in range.
GridState shiftLeft (GridState state, int numColumns);
GridState shiftRight (GridState state, int numColumns);
// Every chosen cell to the next / previous chord; rows beyond the harmony stay where they are.
GridState shiftUp (GridState state, int numRows);
GridState shiftDown (GridState state, int numRows);

// Pattern texts: one character per display column, "1" marked.
juce::String patternOfLength (const juce::String& text, int length);
juce::String withFlagAt (const juce::String& text, int column, bool set);
juce::String toggledAt (const juce::String& text, int column);
bool flagAt (const juce::String& text, int column) noexcept;
juce::String claveDownbeatAccents (const std::vector<int>& groups, int numColumns, int displacement);
juce::String beatAccents (int numColumns, int divisionsPerBeat);
juce::String rotatedLeft (const juce::String& text);
juce::String rotatedRight (const juce::String& text);

// Beats in a bar for the bar ticks and the cursor texts; 0 for no bars.
int beatsPerBar (int numDivisions, int divisionsPerBeat, const juce::String& clave);
} // namespace gridops
