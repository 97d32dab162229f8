// The pure re-layouts of the grid: on clave groups, to a new division count, and folded for a
// harmony of fewer chords.
#include "gui/main/ApplyClaveToCells.h"
#include "gui/main/DivisionsChange.h"
#include "gui/main/HarmonyItems.h"

#include <gtest/gtest.h>

namespace
{
// One row per text, one flag per "0" or "1".
CellGrid grid (std::initializer_list<const char*> rows)
{
    CellGrid result;
    for (const auto* row : rows)
        result.push_back (*row != 0 ? parseCellStates (row).front() : std::vector<bool> {});
    return result;
}
} // namespace

TEST (ApplyClaveToCells, EachGroupTakesItsMostFrequentRowAndBreaksOffAtAnEmptyGroup)
{
    struct Case
    {
        const char* name;
        CellGrid cells;
        std::vector<int> groups;
        int numChords;
        CellGrid expected;
    };

    const Case cases[] {
        // Row 0 at 0, 3, 6; row 1 at 1, 2, 4; 5 and 7 empty. Group 1: row 1 twice beats the first
        // division's row 0; group 2: a tie keeps the first division's row 0; group 3: row 0.
        { "majority and tie", grid ({ "10010010", "01101000" }), { 3, 3, 2 }, 2, grid ({ "00011111", "11100000" }) },
        // A division set in both rows counts for the lower row only.
        { "lowest row counts", grid ({ "1100", "1110" }), { 4 }, 2, grid ({ "1111", "0000" }) },
        // Group 2 is empty: it stays, and group 3 is cleared although it held cells.
        { "empty group breaks off", grid ({ "11000011", "00000000" }), { 2, 3, 3 }, 2, grid ({ "11000000", "00000000" }) },
        // No chords: nothing is re-laid.
        { "no chords", grid ({ "1010" }), { 2, 2 }, 0, grid ({ "1010" }) },
        // Fewer stored rows than chords: missing rows read as unset and grow when written.
        { "missing rows", grid ({ "0100" }), { 2, 2 }, 3, grid ({ "1100", "0000", "0000" }) },
        // Groups longer than the stored rows: the rows grow with the re-laid flags.
        { "short rows", grid ({ "10" }), { 3 }, 1, grid ({ "111" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (applyClaveToCells (c.cells, c.groups, c.numChords), c.expected);
    }
}

TEST (DivisionsChange, RowsRepeatWhenLongerAndAreCutWhenShorter)
{
    using divisionschange::relayRows;

    // "16" to "32": the row becomes its 16 flags twice.
    auto sixteen = grid ({ "1010000000000000", "0000000000000000" });
    const auto thirtyTwo = relayRows (sixteen, 32);
    ASSERT_EQ (thirtyTwo.size(), 2u);
    ASSERT_EQ (thirtyTwo[0].size(), 32u);
    for (size_t k = 0; k < 32; ++k)
        EXPECT_EQ (thirtyTwo[0][k], k == 0 || k == 2 || k == 16 || k == 18) << k;

    EXPECT_EQ (relayRows (thirtyTwo, 16), sixteen);
    EXPECT_EQ (relayRows (grid ({ "110", "" }), 4), grid ({ "1101", "0000" }));  // a row without flags: all clear
    EXPECT_EQ (relayRows (grid ({ "1101", "10" }), 3), grid ({ "110", "10" }));   // unequal rows are cut, never read past
    EXPECT_EQ (relayRows (sixteen, 0), sixteen);
    EXPECT_TRUE (relayRows ({}, 8).empty());

    EXPECT_EQ (divisionschange::parseDivisionCount ("12 (4x3)"), 12);
    EXPECT_EQ (divisionschange::parseDivisionCount ("64"), 64);
    EXPECT_EQ (divisionschange::parseDivisionCount (""), 0);
}

TEST (DivisionsChange, TheClaveFollowsTheNewLength)
{
    using Action = divisionschange::ClaveFollowUp::Action;

    struct Case
    {
        const char* oldClave;
        juce::StringArray items;
        int newCount;
        Action action;
        const char* clave;
    };

    const juce::StringArray sixteen { "(2)x8", "(332)x2", "333 322", "333 232", "332 2222", "323 2222", "322 3222" };
    const juce::StringArray thirtyTwo { "(2)x16", "(332)x4", "(333 322)x2", "(333 232)x2", "(332 2222)x2",
                                        "(323 2222)x2", "(322 3222)x2" };
    const juce::StringArray twentyFour { "(3)x8", "(2)x12", "(33 222)x2", "(32 322)x2" };

    const Case cases[] {
        { "333 322", thirtyTwo, 32, Action::showText, "(333322)x2" },     // "16" -> "32"
        { "(332)x4", sixteen, 16, Action::showText, "(332)x2" },          // "32" -> "16"
        { "(32 322)x2", twentyFour, 24, Action::selectItem, "(32 322)x2" }, // same list: same item
        { "33 33", { "333", "3222" }, 9, Action::selectItem, "333" },      // closest share of 3s
        { "(332)x2", { "22" }, 4, Action::selectItem, "22" },             // the only pattern
        { "", { "22" }, 4, Action::selectItem, "22" },
        { "", { "222", "33" }, 6, Action::openList, "" },
        { "332 2222", {}, 12, Action::openList, "" },
        { "332", { "2222", "332" }, 8, Action::selectItem, "332" },
        { "32 322", { "(3)x8", "(2)x12", "(33 222)x2", "(32 322)x2" }, 24, Action::showText, "(32322)x2" },
        { "33 222", { "333", "3222" }, 9, Action::selectItem, "3222" },   // 12 pulses do not divide 9
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.oldClave) + " -> " + juce::String (c.newCount));
        const auto followUp = divisionschange::followClave (c.oldClave, c.items, c.newCount);
        EXPECT_EQ (followUp.action, c.action);
        EXPECT_EQ (followUp.clave, c.clave);
    }
}

TEST (RemapCellRows, FoldsRowsBeyondTheNewCountIntoTheLastRow)
{
    struct Case
    {
        const char* name;
        CellGrid cells;
        int oldCount, newCount;
        CellGrid expected;
    };

    const Case cases[] {
        { "larger harmony keeps rows", grid ({ "10", "01", "11" }), 3, 6, grid ({ "10", "01", "11" }) },
        { "six to three", grid ({ "1000", "0100", "0010", "0001", "1000", "0000" }), 6, 3,
          grid ({ "1000", "0100", "1011" }) },
        { "unequal rows sized to the longest", grid ({ "1", "0001", "01" }), 3, 2, grid ({ "1000", "0101" }) },
        { "first row shorter than the others", grid ({ "", "000001" }), 2, 1, grid ({ "000001" }) },
        { "rows beyond the old count ignored", grid ({ "10", "01", "11" }), 2, 1, grid ({ "11" }) },
        { "no chords left", grid ({ "1", "1" }), 2, 0, {} },
        { "no rows", {}, 3, 1, grid ({ "" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (remapCellRows (c.cells, c.oldCount, c.newCount), c.expected);
    }
}
