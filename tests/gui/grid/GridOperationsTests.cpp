/*
 * Unit tests for the pure grid operations in gridops, run on small grids of boolean cells. The
 * helpers turn rows of '0'/'1' texts into a CellGrid and back, so each expectation reads as the
 * stored pattern. The tests cover wrapping positions by the division count and choosing a cell,
 * which fills its clave group and any earlier empty groups. They also cover clearing from a group,
 * shifting the displacement and fixed markers, rotating harmony rows, the accent and tie pattern
 * texts, and the beats-per-bar rule.
 */
#include "gui/grid/GridOperations.h"

#include <gtest/gtest.h>

namespace
{
// Rows as texts ("110", ...) for readable expectations; a missing row reads "".
CellGrid rows (std::initializer_list<const char*> texts)
{
    CellGrid cells;
    for (const auto* text : texts)
    {
        std::vector<bool> flags;
        // Any character other than '1' reads as an unset cell, and each row keeps the length of
        // its text.
        for (const auto* c = text; *c != 0; ++c)
            flags.push_back (*c == '1');
        cells.push_back (flags);
    }
    return cells;
}

// Inverse of rows(): comparing strings makes a failure print readable rows instead of bool
// vectors.
std::vector<std::string> texts (const CellGrid& cells)
{
    std::vector<std::string> out;
    for (const auto& row : cells)
    {
        std::string s;
        for (const bool f : row)
            s += f ? '1' : '0';
        out.push_back (s);
    }
    return out;
}

// The displacement is stored as given, not wrapped, so cases can start from out-of-range values.
GridState withCells (CellGrid cells, int displacement = 0)
{
    GridState state;
    state.cells = std::move (cells);
    state.rhythmicDisplacement = displacement;
    return state;
}
} // namespace

TEST (GridOperations, WrapIsNonNegativeForAnyDisplacement)
{
    // -3 wraps to 13 over 16. INT_MIN - 5 is -2^31 - 5, which is congruent to -5 and so gives 11
    // without overflow in long long. A division count of 0 yields 0 instead of dividing by zero.
    EXPECT_EQ (gridops::wrap (-3, 16), 13);
    EXPECT_EQ (gridops::wrap (1000003, 16), 1000003 % 16);
    EXPECT_EQ (gridops::wrap (-1000000, 7), 6);
    EXPECT_EQ (gridops::wrap ((long long) INT_MIN - 5, 16), 11);
    EXPECT_EQ (gridops::wrap (5, 0), 0);
    // Display column 0 with displacement -3 maps to stored position wrap(0 - 3, 16) = 13.
    EXPECT_EQ (gridops::storedPosition (0, -3, 16), 13);
}

TEST (GridOperations, SelectCellFillsTheGroupAndEarlierEmptyGroups)
{
    const std::vector<int> groups { 2, 2, 2, 2 }; // four groups over 8 divisions
    struct Case
    {
        const char* name;
        GridState start;
        int row, column;
        std::vector<std::string> expected;
    };
    // Row 1, column 4 lies in the third group (positions 4-5), so the row gains groups one to
    // three and is only six cells long. In case two, column 2 moves group two (positions 2-3) from
    // row 1 to row 0. Case three maps column 7 to 7 - 3 = 4. Case four uses 1,000,003 mod 8 = 3,
    // the second group, so positions 0-3 are set.
    const Case cases[] = {
        { "third of four groups, nothing chosen: first three groups", withCells ({}), 1, 4, { "000000", "111111", "000000" } },
        { "second group afterwards: only that group", withCells (rows ({ "00000000", "11111100", "00000000" })), 0, 2,
          { "00110000", "11001100", "00000000" } },
        { "displacement -3: column 7 shows position 4 (third group)", withCells ({}, -3), 2, 7, { "000000", "000000", "111111" } },
        { "displacement 1,000,003 (mod 8 = 3): column 0 is position 3", withCells ({}, 1000003), 0, 0, { "1111", "0000", "0000" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = gridops::selectCell (c.start, groups, 3, 8, c.row, c.column);
        EXPECT_EQ (texts (result.cells), c.expected);
        EXPECT_EQ (result.rhythmicDisplacement, c.start.rhythmicDisplacement); // never normalised here
        // The muted-column flags are sized to the division count even when nothing is muted.
        EXPECT_EQ (result.mutedColumns.size(), 8u);
    }
}

TEST (GridOperations, ClaveGroupsThatDoNotAddUpStayInsideTheGrid)
{
    // Groups summing to 12 over 8 divisions: the last group is cut, the one past the end is dropped.
    const std::vector<int> groups { 3, 3, 3, 3 };
    // Spans start at 0, 3 and 6; the third is cut from 3 to 2 positions and the fourth would start
    // at 9, past the end.
    const auto spans = gridops::groupSpans (groups, 8);
    ASSERT_EQ (spans.size(), 3u);
    EXPECT_EQ (spans[2].start, 6);
    EXPECT_EQ (spans[2].length, 2);

    // Column 7 is in the cut third group, so row 0 fills all 8 positions.
    const auto result = gridops::selectCell (withCells ({}), groups, 2, 8, 0, 7);
    EXPECT_EQ (texts (result.cells), (std::vector<std::string> { "11111111", "00000000" }));
    EXPECT_EQ (gridops::claveDownbeatAccents (groups, 8, 0), "10010010");

    // Groups summing to less: positions after the last group belong to none.
    const auto short_ = gridops::selectCell (withCells ({}), { 2, 2 }, 1, 8, 0, 6);
    // Column 6 lies past the groups covering 0-3, so nothing is chosen and no rows are created.
    EXPECT_TRUE (short_.cells.empty());
}

TEST (GridOperations, ClearFromGroupClearsThatGroupAndLaterOnesOnly)
{
    const std::vector<int> groups { 2, 2, 2, 2 };
    const auto full = withCells (rows ({ "11000011", "00111100" }));

    auto third = full;
    // Column 4 is in the third group (positions 4-5): positions 4 to 7 are cleared in every row
    // and earlier ones are kept.
    ASSERT_TRUE (gridops::clearCellsFromGroup (third, groups, 2, 8, 4));
    EXPECT_EQ (texts (third.cells), (std::vector<std::string> { "11000000", "00110000" }));

    auto first = full;
    // A column in the first group is expected to return false and leave the state equal to the
    // original.
    EXPECT_FALSE (gridops::clearCellsFromGroup (first, groups, 2, 8, 1));
    EXPECT_EQ (first, full);

    auto empty = withCells (rows ({ "11000000", "00000000" }));
    EXPECT_FALSE (gridops::clearCellsFromGroup (empty, groups, 2, 8, 5)) << "nothing chosen in the group";
    EXPECT_FALSE (gridops::clearCellsFromGroup (empty, {}, 2, 8, 5)) << "no clave";
}

TEST (GridOperations, ShiftsWrapDisplacementAndMarkers)
{
    GridState state;
    state.rhythmicDisplacement = 15;
    state.fixedBeginningPosition = 0;
    state.fixedEndingPosition = 0;
    // shiftLeft raises the displacement by one (15 + 1 wraps to 0) and lowers both fixed markers
    // (0 - 1 wraps to 15); shiftRight undoes both.
    const auto left = gridops::shiftLeft (state, 16);
    EXPECT_EQ (left.rhythmicDisplacement, 0);
    EXPECT_EQ (left.fixedBeginningPosition, 15);
    EXPECT_EQ (left.fixedEndingPosition, 15);

    const auto right = gridops::shiftRight (left, 16);
    EXPECT_EQ (right.rhythmicDisplacement, 15);
    EXPECT_EQ (right.fixedEndingPosition, 0);

    state.rhythmicDisplacement = -3;
    // -3 + 1 = -2, stored as 14 over 16.
    EXPECT_EQ (gridops::shiftLeft (state, 16).rhythmicDisplacement, 14) << "a user shift stores the displacement in range";
    state.rhythmicDisplacement = 1000003;
    EXPECT_EQ (gridops::shiftRight (state, 16).rhythmicDisplacement, (1000003 - 1) % 16);
}

TEST (GridOperations, UpAndDownRotateTheHarmonyRowsOnly)
{
    const auto abc = withCells (rows ({ "100", "010", "001" }));
    // shiftUp moves each row one place up and sends the first to the end; shiftDown brings the
    // last to the front.
    EXPECT_EQ (texts (gridops::shiftUp (abc, 3).cells), (std::vector<std::string> { "010", "001", "100" }));
    EXPECT_EQ (texts (gridops::shiftDown (abc, 3).cells), (std::vector<std::string> { "001", "100", "010" }));

    const auto one = withCells (rows ({ "101" }));
    EXPECT_EQ (gridops::shiftUp (one, 1).cells, one.cells);
    EXPECT_EQ (gridops::shiftDown (one, 1).cells, one.cells);

    // A stored row beyond a now smaller harmony keeps its place.
    const auto extra = withCells (rows ({ "1", "0", "1" }));
    // With a harmony of 2 only the first two rows rotate; the third stored row stays put.
    EXPECT_EQ (texts (gridops::shiftUp (extra, 2).cells), (std::vector<std::string> { "0", "1", "1" }));

    // Missing rows are added empty before rotating.
    EXPECT_EQ (texts (gridops::shiftDown (withCells (rows ({ "1" })), 3).cells), (std::vector<std::string> { "", "1", "" }));
}

TEST (GridOperations, PatternTexts)
{
    struct Case
    {
        const char* name;
        juce::String actual, expected;
    };
    // patternOfLength pads with '0' or cuts to the length. toggledAt treats any non-'1' as unset
    // and ignores indexes past the end. With displacement d, column c is accented where stored
    // position c + d starts a clave group, so starts 0, 3 and 6 with d = 1 light columns 7, 2 and
    // 5. rotatedLeft moves the first character to the end, and rotatedRight moves the last to the
    // front.
    const Case cases[] = {
        { "accent 1000 to 6 columns", gridops::patternOfLength ("1000", 6), "100000" },
        { "accent 1000 to 3 columns", gridops::patternOfLength ("1000", 3), "100" },
        { "no columns", gridops::patternOfLength ("1000", 0), "" },
        { "toggle column 2", gridops::toggledAt ("0100", 2), "0110" },
        { "toggle a stray character", gridops::toggledAt ("0x00", 1), "0100" },
        { "toggle past the end", gridops::toggledAt ("01", 5), "01" },
        { "clave 332, displacement 0", gridops::claveDownbeatAccents ({ 3, 3, 2 }, 8, 0), "10010010" },
        { "clave 332, displacement 1", gridops::claveDownbeatAccents ({ 3, 3, 2 }, 8, 1), "00100101" },
        { "clave 332, displacement -3", gridops::claveDownbeatAccents ({ 3, 3, 2 }, 8, -3), "01010010" },
        { "every beat, 12 by 3", gridops::beatAccents (12, 3), "100100100100" },
        { "every beat, no swing", gridops::beatAccents (12, 0), "" },
        { "rotate left", gridops::rotatedLeft ("1100"), "1001" },
        { "rotate right", gridops::rotatedRight ("1100"), "0110" },
        { "rotate one character", gridops::rotatedLeft ("1"), "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.name;
}

TEST (GridOperations, BeatsPerBar)
{
    struct Case
    {
        int divisions, perBeat;
        const char* clave;
        int expected;
    };
    // Arguments are divisions, divisions per beat and the clave text; 0 is expected where no bar
    // length applies.
    const Case cases[] = {
        { 16, 4, "(2)x8", 0 },          // below 17 divisions: no bars
        { 32, 4, "(2)x16", 4 },         // v = 2, q = 1: 8 pulses, divisible by 4
        { 36, 3, "(3)x12", 4 },         // v = 3, q = 1: 12 pulses, divisible by 4
        { 48, 3, "(33 222)x4", 4 },     // digit sum 12 / 3 = 4
        { 24, 3, "(33 222)x2", 4 },     // the repeat count behind x is ignored
        { 64, 4, "(332)x8", 4 },        // 8 / 4 = 2 counts as 4
        { 18, 3, "(3222)x2", 3 },       // 9 / 3 = 3, 6 pulses
        { 32, 4, "(333 322)x2", 4 },
        { 32, 9, "(2)x16", 4 },         // q = 2 -> 4 does not divide 3 pulses; odd pulses keep it
        { 64, 16, "(3333 3333)x2", 1 }, // a one-beat bar
        { 64, 9, "332", 0 },            // 8 / 9 = 0: no bars instead of a division by zero
        { 32, 0, "(2)x16", 0 },         // no swing
        { 32, 4, "", 0 },               // no clave
        { 32, 4, "((", 0 },             // no closing bracket: digit sum 0, no repeat
        { 32, 4, "(7)x4", 0 },          // a repeat of neither 2 nor 3
    };
    for (const auto& c : cases)
        EXPECT_EQ (gridops::beatsPerBar (c.divisions, c.perBeat, c.clave), c.expected)
            << c.divisions << " / " << c.perBeat << " / " << c.clave;
}
