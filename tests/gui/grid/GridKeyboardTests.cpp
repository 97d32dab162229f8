/*
 * Keyboard tests for the grid component, run on the fixture's setting of 16 divisions, clave 332
 * 332 and three harmony rows. GridKeyboardTest gives the grid a size and the state read from the
 * trees, and records every announcement it makes. Each test presses keys through keyPressed, then
 * checks the returned flag, the latest announcement, the cursor and the pattern strings written to
 * the parameter tree. Several tests change the shared state or the parameter tree after
 * construction and expect the grid to follow without a new setGridState call.
 */
#include "GridFixture.h"

namespace
{
using Key = juce::KeyPress;

class GridKeyboardTest : public GridFixture
{
protected:
    // Announcements are collected into said, so a test can read the latest one or check that there
    // was none.
    GridKeyboardTest()
    {
        grid.setSize (700, 182);
        grid.setGridState (stateFromTrees(), false);
        grid.onAnnouncement = [this] (const juce::String& text) { said.add (text); };
    }

    // The key has no text character, so it is seen as navigation rather than typing; shift is the
    // only modifier it can carry.
    static Key arrow (int code, bool shift = false)
    {
        return Key (code, shift ? juce::ModifierKeys::shiftModifier : 0, 0);
    }

    // The text character equals the key code, so shift with 'A' carries an upper-case 'A' in both
    // fields.
    static Key letter (char c, int mods = 0) { return Key ((int) c, mods, (juce::juce_wchar) c); }

    // Gives an empty string when nothing was announced, so a step that expects silence can still
    // compare.
    juce::String lastSaid() const { return said.isEmpty() ? juce::String() : said[said.size() - 1]; }

    GridComponent grid { processor, processor.temporaryState };
    juce::StringArray said;
};
} // namespace

TEST_F (GridKeyboardTest, NavigationAndItsAnnouncements)
{
    struct Step
    {
        const char* name;
        Key key;
        const char* expected;
        int row, column;
    };
    // The steps run in order, each from the previous cursor. The clave groups of 3,3,2,3,3,2 start
    // at columns 0, 3, 6, 8, 11 and 14, so clave 2 begins at 3 and clave 6 at 14. Row moves wrap
    // over the three rows, so up from row 0 reaches row 2.
    const Step steps[] = {
        { "first key starts at (0, 0), then moves", arrow (Key::rightKey), "Division 2, Clave 1 Inactive, Mute off, Accent off, Beat 1, Bar 1", 0, 1 },
        { "left", arrow (Key::leftKey), "Division 1, Clave 1 Inactive, Mute off, Accent off, Beat 1, Bar 1", 0, 0 },
        { "left wraps", arrow (Key::leftKey), "Division 16, Clave 6 Inactive, Mute off, Accent off, Beat 4, Bar 1", 0, 15 },
        { "up wraps", arrow (Key::upKey), "Row 3, Harmony C, G, Inactive", 2, 15 },
        { "down wraps", arrow (Key::downKey), "Row 1, Harmony F, Inactive", 0, 15 },
        { "shift right past the last group", arrow (Key::rightKey, true), "Beginning of clave 1 Inactive", 0, 0 },
        { "shift right", arrow (Key::rightKey, true), "Beginning of clave 2 Inactive", 0, 3 },
        { "shift left", arrow (Key::leftKey, true), "Beginning of clave 1 Inactive", 0, 0 },
        { "shift left wraps", arrow (Key::leftKey, true), "Beginning of clave 6 Inactive", 0, 14 },
        { "return chooses", Key (Key::returnKey), "Clave group activated, Harmony F", 0, 14 },
        { "shift down", arrow (Key::downKey, true), "Inactive", 1, 14 },
        { "shift up", arrow (Key::upKey, true), "Active", 0, 14 },
        { "a", letter ('a'), "Accent on, Harmony F", 0, 14 },
        { "A with shift", letter ('A', juce::ModifierKeys::shiftModifier), "Accent off, Harmony F", 0, 14 },
        { "m", letter ('m'), "Muted, Harmony F", 0, 14 },
        { "t", letter ('t'), "Tie on, Harmony F", 0, 14 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Cleared before each key so that lastSaid reflects only this step.
        said.clear();
        EXPECT_TRUE (grid.keyPressed (step.key));
        EXPECT_EQ (lastSaid(), step.expected);
        // The cursor point holds the column as x and the row as y.
        EXPECT_EQ (grid.getCursor(), juce::Point<int> (step.column, step.row));
    }
    // The accent was set and then cleared, while 'm' and 't' at column 14 set index 14 of their
    // 16-character strings.
    EXPECT_EQ (parameterTree().getProperty (IDs::accentPattern).toString(), "0000000000000000");
    EXPECT_EQ (parameterTree().getProperty (IDs::tiePattern).toString(), "0000000000000010");
    EXPECT_EQ (parameterTree().getProperty (IDs::mutedColumns).toString(), "0000000000000010");
}

// Column 5 lies in the group that starts at 3, which is clave 2, and 5 / 4 = 1 gives beat 2.
TEST_F (GridKeyboardTest, ColumnTextsFollowClaveBeatAndOutput)
{
    // Column 5 (counted from 0) of 16 divisions with four-pulse beats: no bars, beat 2 of bar 1.
    for (int i = 0; i < 4; ++i)
        grid.keyPressed (arrow (Key::rightKey));
    EXPECT_EQ (grid.getCursor().x, 4);
    grid.keyPressed (arrow (Key::rightKey));
    EXPECT_EQ (lastSaid(), "Division 6, Clave 2 Inactive, Mute off, Accent off, Beat 2, Bar 1");

    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    // Moving left and back makes the grid announce column 5 again, now in the melody output.
    grid.keyPressed (arrow (Key::leftKey));
    grid.keyPressed (arrow (Key::rightKey));
    EXPECT_EQ (lastSaid(), "Division 6, Clave 2 Inactive, Mute off, Beat 2, Bar 1") << "no accent part in the melody";

    // 32 divisions: bars of four beats.
    parameterTree().setProperty (IDs::melodyOutput, false, nullptr);
    shared().setDivisions ("32");
    shared().setClave ("(2)x16");
    // Sixteen presses from column 5 reach 21; 21 / 4 = 5 counted from 0, which is beat 2 of bar 2
    // with four beats per bar.
    for (int i = 0; i < 16; ++i)
        grid.keyPressed (arrow (Key::rightKey));
    EXPECT_TRUE (lastSaid().endsWith ("Beat 2, Bar 2")) << lastSaid(); // column 21 is the sixth beat
}

TEST_F (GridKeyboardTest, PhraseKeysInTheMelody)
{
    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    setPhraseMode (2); // "Fix Phrase Ending"
    // The first arrow places the cursor at column 0 and moves it to 1, and the second moves it to
    // 2, where 'p' fixes the ending.
    grid.keyPressed (arrow (Key::rightKey));
    grid.keyPressed (arrow (Key::rightKey));
    EXPECT_TRUE (grid.keyPressed (letter ('p')));
    EXPECT_EQ (lastSaid(), "Phrase ending position set, Harmony F");
    EXPECT_EQ (grid.gridState.fixedEndingPosition, 2);

    setPhraseMode (1);
    grid.keyPressed (arrow (Key::rightKey));
    grid.keyPressed (letter ('P', juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (lastSaid(), "Phrase beginning position set, Harmony F");
    EXPECT_EQ (grid.gridState.fixedBeginningPosition, 3);

    // In phrase-ending edit mode, return fixes the ending at the cursor, column 3, instead of
    // toggling a cell.
    grid.setEditMode (GridComponent::phraseEndingMode);
    grid.keyPressed (Key (Key::returnKey));
    EXPECT_EQ (lastSaid(), "Phrase ending position set, Harmony F");
    EXPECT_EQ (grid.gridState.fixedEndingPosition, 3);

    setPhraseMode (0);
    said.clear();
    EXPECT_TRUE (grid.keyPressed (letter ('p')));
    EXPECT_TRUE (said.isEmpty()) << "Solo Mode fixes nothing";
}

TEST_F (GridKeyboardTest, HostShortcutsAndEmptyGrids)
{
    // Keys with ctrl, alt, command or shift-return modifiers, and unbound letters, return false so
    // that the host can use them.
    for (const auto& key : { letter ('a', juce::ModifierKeys::ctrlModifier), letter ('m', juce::ModifierKeys::altModifier),
                             letter ('t', juce::ModifierKeys::commandModifier), letter ('x'),
                             Key (Key::returnKey, juce::ModifierKeys::shiftModifier, 0),
                             Key (Key::leftKey, juce::ModifierKeys::ctrlModifier, 0) })
        EXPECT_FALSE (grid.keyPressed (key)) << key.getTextDescription();
    EXPECT_EQ (parameterTree().getProperty (IDs::accentPattern).toString(), "0000000000000000");
    // (-1, -1) means no cursor has been placed yet.
    EXPECT_EQ (grid.getCursor(), juce::Point<int> (-1, -1));

    shared().setDivisions ("");
    // With no divisions these keys are still consumed, but they announce nothing and place no
    // cursor.
    for (const auto& key : { arrow (Key::rightKey), Key (Key::returnKey), letter ('m') })
        EXPECT_TRUE (grid.keyPressed (key));
    EXPECT_TRUE (said.isEmpty());
    EXPECT_EQ (grid.getCursor(), juce::Point<int> (-1, -1));
}

TEST_F (GridKeyboardTest, EditModesFallBackByOutput)
{
    // Phrase modes are refused in the loop output and fall back to cells mode. The tie mode is
    // refused in the melody output.
    grid.setEditMode (GridComponent::phraseBeginningMode);
    EXPECT_EQ (grid.getEditMode(), GridComponent::cellsMode);
    grid.setEditMode (GridComponent::muteMode);
    EXPECT_EQ (grid.getEditMode(), GridComponent::muteMode);
    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    grid.setEditMode (GridComponent::tieMode);
    EXPECT_EQ (grid.getEditMode(), GridComponent::cellsMode);
    grid.setEditMode (GridComponent::phraseEndingMode);
    bool self = true, children = true;
    // In phrase-ending mode the cells do not take clicks themselves.
    grid.gridCells.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self) << "marker presses reach the grid";
}

TEST_F (GridKeyboardTest, GridAccessibilityHandler)
{
    const auto owned = grid.createAccessibilityHandler();
    auto* handler = owned.get();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::table);
    EXPECT_EQ (handler->getTitle(), "Musical Grid - 3 rows, 16 columns");
    EXPECT_EQ (handler->getDescription(),
               "Grid for creating musical patterns. Use arrow keys to navigate, return to toggle cells, 'm' to mute columns, 'a' for accent.");
    EXPECT_EQ (handler->getValueInterface(), nullptr);
    EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::press));

    // The title is read again after the change, so the same handler reports the new column count.
    shared().setDivisions ("8");
    EXPECT_EQ (handler->getTitle(), "Musical Grid - 3 rows, 8 columns");
}
