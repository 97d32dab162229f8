/*
 * Tests the helpers that fill the clave and swing combo boxes for a divisions choice and find
 * items from stored text. The clave list holds the claves whose group lengths add up to the
 * leading number of the divisions name, then a custom entry. The swing list depends on whether the
 * divisions are three-pulse. chooseSwing picks the swing to show and says whether it must be
 * stored.
 */
#include "gui/main/ClaveAndSwingItems.h"
#include "music/ClavePattern.h"
#include "music/NumberText.h"
#include "music/Constants.h"

#include <gtest/gtest.h>

namespace
{
// One row per divisions name, with the number of fitting claves and whether its swings have three
// parts.
struct ListCase
{
    const char* divisions;
    int claves;
    bool threePulse;
};

// Adds up the group lengths, so a clave fits only if the sum equals the division count.
int expansionLength (const juce::String& clave)
{
    int sum = 0;
    for (auto length : getClaveGroupLengths (clave))
        sum += length;
    return sum;
}
} // namespace

TEST (ClaveAndSwingItems, EveryDivisionsChoiceOffersFittingClavesThenCustomAndItsSwings)
{
    const ListCase cases[] {
        { "4", 1, false },         { "6", 2, true },          { "8", 2, false },         { "9", 2, true },
        { "12 (4x3)", 4, true },   { "12 (3x4)", 4, false },  { "16", 7, false },        { "18", 2, true },
        { "24 (8x3)", 4, true },   { "24 (6x4)", 4, false },  { "32", 7, false },        { "36 (12x3)", 5, true },
        { "36 (9x4)", 5, false },  { "48 (16x3)", 10, true }, { "48 (12x4)", 10, false }, { "64", 7, false },
    };
    // The table must have one row per divisions name, so a new name fails this until a row is
    // added.
    ASSERT_EQ ((int) std::size (cases), divisionNames.size());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.divisions);
        ASSERT_TRUE (divisionNames.contains (c.divisions));
        // Takes the leading number, so "12 (4x3)" gives 12, the sum every clave in its list must
        // reach.
        const auto length = parseLeadingInteger (c.divisions);

        juce::ComboBox clave, swing;
        fillClaveItems (clave, c.divisions);
        fillSwingItems (swing, c.divisions);

        // Clave ids run from 1 to the count, and the custom entry comes last with its own id.
        ASSERT_EQ (clave.getNumItems(), c.claves + 1);
        for (int i = 0; i < c.claves; ++i)
        {
            EXPECT_EQ (clave.getItemId (i), i + 1);
            EXPECT_EQ (expansionLength (clave.getItemText (i)), length) << clave.getItemText (i).toStdString();
        }
        EXPECT_EQ (clave.getItemText (c.claves), "Custom Clave...");
        EXPECT_EQ (clave.getItemId (c.claves), customClaveItemId);

        // Three-pulse lists have 14 swings and the others 22; both start with the even swing and
        // continue with the same second item.
        EXPECT_EQ (swing.getNumItems(), c.threePulse ? 14 : 22);
        EXPECT_EQ (swing.getItemText (0), c.threePulse ? "1:1:1" : "1:1:1:1");
        EXPECT_EQ (swing.getItemId (0), 1);
        EXPECT_EQ (swing.getItemText (1), c.threePulse ? "2:1:2" : "3:2:3:2");
    }

    // A text that is not a divisions choice offers only the custom entry.
    juce::ComboBox unknown;
    // "17" is no divisions name, so only the custom entry is offered.
    fillClaveItems (unknown, "17");
    ASSERT_EQ (unknown.getNumItems(), 1);
    EXPECT_EQ (unknown.getItemId (0), customClaveItemId);
}

TEST (ClaveAndSwingItems, FindClaveItemIgnoresBlanksAndSeparators)
{
    juce::ComboBox twelve, twentyFour;
    fillClaveItems (twelve, "12 (4x3)");
    fillClaveItems (twentyFour, "24 (8x3)");

    // Blanks are ignored, but brackets are not: "(33)x2" finds nothing in the 12 list even though
    // "33 33" is item 1 there.
    EXPECT_EQ (findClaveItemId (twelve, "33222"), 3);       // "33 222"
    EXPECT_EQ (findClaveItemId (twelve, " 33 33 "), 1);
    EXPECT_EQ (findClaveItemId (twentyFour, "(33 222)x2"), 3);
    EXPECT_EQ (findClaveItemId (twentyFour, "(33222)x2"), 3);
    EXPECT_EQ (findClaveItemId (twelve, "(33)x2"), -1);      // same groups, other text: a custom clave
    EXPECT_EQ (findClaveItemId (twelve, ""), -1);            // the separator's empty text is no item
    EXPECT_EQ (findClaveItemId (twelve, "Custom Clave..."), customClaveItemId);
}

TEST (ClaveAndSwingItems, StoredSwingStaysRememberedOrDefaultOnlyWhenItDoesNotFit)
{
    struct Case
    {
        const char* divisions;
        const char* stored;
        const char* remembered;
        const char* shown;
        bool store;
    };

    // Columns are divisions, stored swing, remembered swing, expected shown swing and whether to
    // store it. A stored swing that is in the list is shown and not stored again. Otherwise the
    // remembered swing is used if it is listed, else the first item, and either is stored.
    const Case cases[] {
        { "12 (4x3)", "212", "", "212", false },     // opening the editor must not overwrite it
        { "12 (4x3)", "212", "323", "212", false },  // nor must the remembered swing
        { "16", "", "3232", "3232", true },
        { "16", "", "", "1111", true },
        { "12 (4x3)", "", "9999", "111", true },    // remembered text not in the list
        { "12 (4x3)", "3232", "", "111", true },    // stored swing of the other beat size
        { "16", "212", "4343", "4343", true },
        { "16", "2:1:2", "", "1111", true },        // a label is never a stored swing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.divisions) + " / " + c.stored + " / " + c.remembered);
        juce::ComboBox swing;
        fillSwingItems (swing, c.divisions);
        // Derives three-pulse from "x3" in the name, which holds for the two names used in this
        // table.
        const auto threePulse = juce::String (c.divisions).contains ("x3");

        const auto choice = chooseSwing (swing, c.stored, c.remembered, threePulse);
        EXPECT_EQ (choice.swing, c.shown);
        EXPECT_EQ (choice.store, c.store);
        // Whatever is chosen must be an item in the list.
        EXPECT_GT (findSwingItemId (swing, choice.swing), 0);
    }

    juce::ComboBox empty;
    // An empty list gives an empty swing and nothing to store.
    EXPECT_EQ (chooseSwing (empty, "", "", false).swing, "");
    EXPECT_FALSE (chooseSwing (empty, "", "", false).store);
}
