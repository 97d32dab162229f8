/*
 * Implements the grid's edits as free functions over cells, clave groups and pattern texts. Most
 * take the model by value and return the edited copy, while clearCellsFromGroup edits in place and
 * reports whether anything changed. Display columns become stored positions through wrap.
 * groupSpans lays out the clave groups and findGroup looks one up. The chord edits are built on
 * isCellSet and setCell, which accept missing and short rows. The pattern-text helpers treat a
 * string as one '0' or '1' per column.
 */
#include "gui/grid/GridOperations.h"

#include <algorithm>
#include <numeric>

namespace gridops
{
// In C++ the remainder of a negative value is negative, so count is added once: wrap(-1, 16) gives
// r = -1 and returns 15, and wrap(33, 16) returns 1. The long long argument lets callers add a
// column and a displacement without int overflow.
int wrap (long long value, int count) noexcept
{
    if (count < 1)
        return 0;
    const auto r = value % count;
    return (int) (r < 0 ? r + count : r);
}

// Negative indices return false before any cast to size_t, where they would become huge indices.
bool isCellSet (const CellGrid& cells, int row, int position) noexcept
{
    if (row < 0 || position < 0 || row >= (int) cells.size())
        return false;
    const auto& flags = cells[(size_t) row];
    return position < (int) flags.size() && flags[(size_t) position];
}

// Grows the grid on demand: new rows start empty and a short row is padded with false. Writing (2,
// 5) into an empty grid yields three rows, the third of length 6. Negative indices are ignored.
void setCell (CellGrid& cells, int row, int position, bool value)
{
    if (row < 0 || position < 0)
        return;
    if ((int) cells.size() <= row)
        cells.resize ((size_t) row + 1);
    auto& flags = cells[(size_t) row];
    if ((int) flags.size() <= position)
        flags.resize ((size_t) position + 1, false);
    flags[(size_t) position] = value;
}

// Lays groups end to end: {3,3,4,2,4} with 16 columns gives starts 0, 3, 6, 10 and 12. A negative
// group counts as length 0, the last span is cut at numColumns, and groups starting at or past
// numColumns are dropped. For example, {8,8} with 12 columns gives (0,0,8) and (1,8,4).
std::vector<GroupSpan> groupSpans (const std::vector<int>& groups, int numColumns)
{
    std::vector<GroupSpan> spans;
    long long start = 0;
    for (size_t k = 0; k < groups.size() && start < numColumns; ++k)
    {
        const auto length = (long long) std::max (groups[k], 0);
        spans.push_back ({ (int) k, (int) start, (int) std::min (length, (long long) numColumns - start) });
        start += length;
    }
    return spans;
}

// Returns a default span (index -1, invalid) when no span holds the position, for example when the
// groups add up to fewer than the column count. Zero-length spans never match.
GroupSpan findGroup (const std::vector<int>& groups, int position, int numColumns)
{
    for (const auto& span : groupSpans (groups, numColumns))
        if (position >= span.start && position < span.start + span.length)
            return span;
    return {};
}

bool groupHasChord (const CellGrid& cells, int numRows, const GroupSpan& group)
{
    for (int r = 0; r < numRows; ++r)
        for (int p = group.start; p < group.start + group.length; ++p)
            if (isCellSet (cells, r, p))
                return true;
    return false;
}

// Writes all of the first numRows rows across the group, so the other rows are cleared and short
// rows are grown by setCell. A row outside 0..numRows-1 clears the whole group.
void fillGroup (CellGrid& cells, int numRows, const GroupSpan& group, int row)
{
    for (int r = 0; r < numRows; ++r)
        for (int p = group.start; p < group.start + group.length; ++p)
            setCell (cells, r, p, r == row);
}

// A negative count gives an empty vector.
std::vector<bool> resizedFlags (std::vector<bool> flags, int count)
{
    flags.resize ((size_t) std::max (count, 0), false);
    return flags;
}

juce::String flagsToText (const std::vector<bool>& flags)
{
    juce::String text;
    text.preallocateBytes (flags.size() + 1);
    for (const auto flag : flags)
        text << (flag ? "1" : "0");
    return text;
}

GridState selectCell (GridState state, const std::vector<int>& groups, int numRows, int numColumns, int row, int column)
{
    // The mute flags are resized first, so the returned state always has one flag per column, even
    // when the selection is refused.
    state.mutedColumns = resizedFlags (std::move (state.mutedColumns), numColumns);
    if (numColumns < 1 || row < 0 || row >= numRows)
        return state;

    // The clicked display column is mapped to its stored position before the lookup, because cells
    // live at stored positions.
    const auto group = findGroup (groups, storedPosition (column, state.rhythmicDisplacement, numColumns), numColumns);
    if (! group.isValid())
        return state;

    fillGroup (state.cells, numRows, group, row);
    // Spans arrive in index order, so the loop stops at the clicked group, and earlier groups that
    // already hold a chord keep it. In an empty grid, clicking row 2 in group 3 fills groups 0 to
    // 3 with row 2.
    for (const auto& earlier : groupSpans (groups, numColumns))
    {
        if (earlier.index >= group.index)
            break;
        if (! groupHasChord (state.cells, numRows, earlier))
            fillGroup (state.cells, numRows, earlier, row);
    }
    return state;
}

bool clearCellsFromGroup (GridState& state, const std::vector<int>& groups, int numRows, int numColumns, int column)
{
    if (numColumns < 1 || numRows < 1)
        return false;
    const auto group = findGroup (groups, storedPosition (column, state.rhythmicDisplacement, numColumns), numColumns);
    // This refuses group 0, and also an invalid group with index -1.
    if (group.index < 1 || ! groupHasChord (state.cells, numRows, group))
        return false;

    const auto spans = groupSpans (groups, numColumns);
    // spans cannot be empty here, because a valid group came from it. Clearing runs from the
    // group's start to the end of the last span, so every later group goes too. Positions past the
    // laid-out groups, or past the end of a short row, are left alone.
    const auto end = (size_t) (spans.back().start + spans.back().length);
    for (auto& flags : state.cells)
        for (auto p = (size_t) group.start; p < std::min (end, flags.size()); ++p)
            flags[p] = false;
    return true;
}

GridState shiftLeft (GridState state, int n)
{
    // The cells do not move. Each display column now shows the next stored position, so the
    // displacement rises by one, and the markers, which are display columns, fall by one. With n =
    // 16, a marker at 0 wraps to 15. If n < 1, all three values become 0.
    state.rhythmicDisplacement = wrap ((long long) state.rhythmicDisplacement + 1, n);
    state.fixedBeginningPosition = wrap ((long long) state.fixedBeginningPosition - 1, n);
    state.fixedEndingPosition = wrap ((long long) state.fixedEndingPosition - 1, n);
    return state;
}

GridState shiftRight (GridState state, int n)
{
    // The mirror of shiftLeft: the displacement falls by one and the markers rise by one.
    state.rhythmicDisplacement = wrap ((long long) state.rhythmicDisplacement - 1, n);
    state.fixedBeginningPosition = wrap ((long long) state.fixedBeginningPosition + 1, n);
    state.fixedEndingPosition = wrap ((long long) state.fixedEndingPosition + 1, n);
    return state;
}

GridState shiftUp (GridState state, int numRows)
{
    // Pads the cells to numRows rows, then rotates the first numRows rows so that row 1 becomes
    // row 0 and row 0 moves last: with 3 rows, 0,1,2 becomes 1,2,0. Rows at index numRows and
    // beyond stay put.
    if ((int) state.cells.size() < numRows)
        state.cells.resize ((size_t) numRows);
    if (numRows >= 2)
        std::rotate (state.cells.begin(), state.cells.begin() + 1, state.cells.begin() + numRows);
    return state;
}

GridState shiftDown (GridState state, int numRows)
{
    if ((int) state.cells.size() < numRows)
        state.cells.resize ((size_t) numRows);
    // Rotates the other way: the last of the first numRows rows moves to index 0, so 0,1,2 becomes
    // 2,0,1.
    if (numRows >= 2)
        std::rotate (state.cells.begin(), state.cells.begin() + numRows - 1, state.cells.begin() + numRows);
    return state;
}

juce::String patternOfLength (const juce::String& text, int length)
{
    if (length < 1)
        return {};
    const auto current = text.length();
    if (current == length)
        return text;
    if (current > length)
        return text.substring (0, length);
    // A long text is truncated and a short one padded with '0's. A length below 1 gives an empty
    // string.
    return text + juce::String::repeatedString ("0", length - current);
}

juce::String withFlagAt (const juce::String& text, int column, bool set)
{
    // Out-of-range columns return the text unchanged, so callers may pass any column.
    if (column < 0 || column >= text.length())
        return text;
    return text.substring (0, column) + (set ? "1" : "0") + text.substring (column + 1);
}

bool flagAt (const juce::String& text, int column) noexcept
{
    return column >= 0 && column < text.length() && text[column] == '1';
}

juce::String toggledAt (const juce::String& text, int column)
{
    return withFlagAt (text, column, ! flagAt (text, column));
}

juce::String claveDownbeatAccents (const std::vector<int>& groups, int n, int displacement)
{
    if (n < 1 || groups.empty())
        return {};
    auto text = juce::String::repeatedString ("0", n);
    for (const auto& group : groupSpans (groups, n))
        text = withFlagAt (text, wrap ((long long) group.start - displacement, n), true);
    return text;
}

juce::String beatAccents (int n, int divisionsPerBeat)
{
    if (n < 1 || divisionsPerBeat < 1)
        return {};
    auto text = juce::String::repeatedString ("0", n);
    // With n 8 and divisionsPerBeat 3, this gives "10010010".
    for (int c = 0; c < n; c += divisionsPerBeat)
        text = withFlagAt (text, c, true);
    return text;
}

juce::String rotatedLeft (const juce::String& text)
{
    return text.length() > 1 ? text.substring (1) + text.substring (0, 1) : text;
}

juce::String rotatedRight (const juce::String& text)
{
    const auto n = text.length();
    return n > 1 ? text.substring (n - 1) + text.substring (0, n - 1) : text;
}

namespace
{
int digitSum (const juce::String& text)
{
    int sum = 0;
    // Only single digits are added, so "3-3-2" sums to 8 and "12" counts as 3.
    for (auto c : text)
        if (c >= '0' && c <= '9')
            sum += (int) (c - '0');
    return sum;
}

// A candidate that does not divide the pulses: the usual metres first.
int fallbackBeats (int h, int x)
{
    // The tests run in order: h = 24 gives 4 and h = 18 gives 3. An odd h, or one below 4, returns
    // the candidate x unchanged.
    if (h % 4 == 0 && h >= 8) return 4;
    if (h >= 6 && h % 3 == 0) return 3;
    if (h >= 12 && h % 6 == 0) return 6;
    if (h % 8 == 0 && h >= 16) return 8;
    if (h % 2 != 0 || h < 4) return x;
    return 2;
}

int candidateOrFallback (int h, int x)
{
    if (x < 1)
        return 0; // a swing longer than the clave's first group: no sensible bar
    // Keeps x when it divides h: h 12 with x 3 gives 3, while h 12 with x 5 falls back to 4.
    return h % x == 0 ? x : fallbackBeats (h, x);
}
} // namespace

int beatsPerBar (int numDivisions, int m, const juce::String& clave)
{
    // Spaces are removed first. When both brackets appear, only the text inside the first bracket
    // pair is summed.
    const auto c = clave.removeCharacters (" ");
    const auto hasBrackets = c.containsChar ('(') && c.containsChar (')');
    int sum = 0;
    if (c.isNotEmpty())
    {
        auto u = c;
        if (hasBrackets)
        {
            u = c.fromFirstOccurrenceOf ("(", false, false);
            if (u.containsChar (')'))
                u = u.upToFirstOccurrenceOf (")", false, false);
        }
        sum = digitSum (u);
    }

    if (m < 1 || numDivisions < 17)
        return 0;
    // h is numDivisions divided by m: 32 and 2 give 16.
    const auto h = numDivisions / m;

    if (sum >= 8)
    {
        // A sum of 8 with m 4 gives x 2, which is raised to 4. A sum of 16 with m 2 and 32
        // divisions gives h 16 and x 8, which divides h, so the result is 8.
        auto x = sum / m;
        if (x == 2)
            x = 4;
        return candidateOrFallback (h, x);
    }

    if (! hasBrackets)
        return 0;
    const auto v = c.fromFirstOccurrenceOf ("(", false, false).upToFirstOccurrenceOf (")", false, false).getIntValue();
    if (v != 2 && v != 3)
        return 0;
    // Without a large enough sum, the bracket text is read as a number, and only 2 or 3 go on. q
    // is v with the factors it shares with m removed. v 3 with m 3 gives q 1, and h alone decides
    // the result. v 3 with m 2 gives q 3. v 2 with an odd m gives q 2, which is passed on as 4.
    const auto q = v / std::gcd (v, m);
    if (q < 2)
        return h % 4 == 0 ? 4 : (h % 3 == 0 ? 3 : 0);
    return candidateOrFallback (h, q == 2 ? 4 : q);
}
} // namespace gridops
