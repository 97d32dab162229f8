/*
 * Drives the grid inside the open editor with real input through the window's peer: clicks, drags
 * and key presses, with and without modifiers, in both the loop and melody outputs. The fixture
 * maps rows and columns to cell centres and reads results back from the parameter tree and the
 * shared state's cell text. It also samples the grid's snapshot to tell which columns carry a
 * phrase marker, are shaded or are lit. Edits are written a message turn after the gesture, so
 * tests settle before reading stored values. The cases cover cells, accents, ties, mutes, phrase
 * markers, arrow shifts, preset and host restores, clearing the length, and an unrelated write
 * racing a pending click.
 */
#include "GridFixture.h"
#include "gui/grid/GridOperations.h"
#include "gui/main/MainComponent.h"
#include "gui/main/PresetLoad.h"
#include "music/Identifiers.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"
#include "support/OpenEditorTest.h"

using namespace editortest;

namespace
{
// The live editor with the grid tests' setting; input goes through the window's peer.
class GridEditorTest : public OpenEditorTest
{
protected:
    // Pumped so the setting and the phrase mode reach the grid before any input.
    GridEditorTest()
    {
        applyGridTestSetting (processor);
        setPhraseMode (0); // "Solo Mode": no marker placement armed
        pumpMessages (30);
    }

    GridContainerComponent& container() { return editor->getMainComponent()->gridContainer; }
    GridComponent& grid() { return container().grid; }
    juce::ValueTree& tree() { return processor.parameterState.state; }
    juce::String text (const juce::Identifier& key) { return tree().getProperty (key).toString(); }
    // The stored cell text is "" until a chord is chosen, which several tests use to show that a
    // gesture chose none.
    juce::String cells() { return processor.getSharedState().state.getProperty (IDs::cellStates).toString(); }

    juce::Point<float> cell (int row, int column)
    {
        // Centre of a cell in the cells child's own coordinates: with cells 20 wide, row 1 column
        // 4 gives x = 4.5 × 20 = 90 and y at one and a half cell heights.
        const auto& cells = grid().gridCells;
        return { ((float) column + 0.5f) * cells.cellSize.x, ((float) row + 0.5f) * cells.cellSize.y };
    }

    juce::Point<float> onGrid (int row, int column)
    {
        // The same point in the grid's coordinates, for gestures the grid itself handles, such as
        // marker placement.
        return grid().getLocalPoint (&grid().gridCells, cell (row, column));
    }

    void setPhraseMode (int index)
    {
        auto* parameter = processor.parameterState.getParameter ("phraseMode");
        // The phrase mode parameter is set from an index, converted to its normalised value first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
        pumpMessages (20);
    }

    // Lets the grid's asynchronous change message reach the container.
    static void settle() { pumpMessages (40); }

    // Stored positions are read back as ints.
    int stored (const juce::Identifier& key) { return (int) tree().getProperty (key); }

    // What the grid draws, read back from its pixels. Brightness of one cell's left or right part
    // (clear of its border and the clave line at a group's start).
    struct Drawn
    {
        juce::Image image;
        juce::Rectangle<int> cells;
        juce::Point<float> size;

        int brightness (int row, int column, float across) const
        {
            // Samples the row's vertical middle at a fraction across the column and sums red,
            // green and blue, so the result runs from 0 for black to 765 for white.
            const auto pixel = image.getPixelAt (cells.getX() + juce::roundToInt (((float) column + across) * size.x),
                                                 cells.getY() + juce::roundToInt (((float) row + 0.5f) * size.y));
            return pixel.getRed() + pixel.getGreen() + pixel.getBlue();
        }

        // The columns of a phrase marker: half a column lit in white, the ending's right half,
        // the beginning's left half.
        std::vector<int> markerColumns (bool ending, int columns) const
        {
            std::vector<int> found;
            for (int c = 0; c < columns; ++c)
            {
                // 0.4 and 0.8 sample the left and right halves of a top-row cell; a marker lights
                // one half, so a difference over 60 marks its column.
                const auto left = brightness (0, c, 0.4f), right = brightness (0, c, 0.8f);
                if ((ending ? right - left : left - right) > 60)
                    found.push_back (c);
            }
            return found;
        }

        // Columns shaded darker than the reference column, in the top row (nothing chosen there).
        std::vector<int> dimmedColumns (int reference, int columns) const
        {
            std::vector<int> found;
            // A column counts as shaded when its left sample falls below 85% of the reference
            // column's; a reference of 400 gives a threshold of 340.
            const auto plain = brightness (0, reference, 0.4f);
            for (int c = 0; c < columns; ++c)
                if ((float) brightness (0, c, 0.4f) < 0.85f * (float) plain)
                    found.push_back (c);
            return found;
        }
    };

    Drawn drawn()
    {
        const auto& cellsChild = grid().gridCells;
        // The snapshot is taken at scale 1, so image pixels match grid coordinates and the cells'
        // bounds locate the cells within it.
        return { grid().createComponentSnapshot (grid().getLocalBounds(), true, 1.0f), cellsChild.getBounds(), cellsChild.cellSize };
    }

    static std::vector<int> columns (std::initializer_list<int> list) { return list; }
    static std::vector<int> range (int from, int to)
    {
        // The range is half-open: range (13, 16) gives 13, 14 and 15.
        std::vector<int> result;
        for (int c = from; c < to; ++c)
            result.push_back (c);
        return result;
    }

    void enterMelodyWithPhraseMode (int mode)
    {
        // The mode is set before entering the melody, as entering is what arms the mode's
        // placement.
        setPhraseMode (mode);
        tree().setProperty (IDs::melodyOutput, true, nullptr);
        pumpMessages (20);
    }
};
} // namespace

TEST_F (GridEditorTest, ClickAndDragChooseEachCellOnce)
{
    std::vector<std::pair<int, int>> chosen;
    auto& cellsChild = grid().gridCells;
    // Records each reported cell and chooses it on the grid, so the stored cells can be checked
    // too.
    cellsChild.onCellSelected = [&] (int row, int column)
    {
        chosen.emplace_back (row, column);
        grid().selectCell (row, column);
    };

    drag (cellsChild, { cell (1, 4), cell (1, 5), cell (1, 5), cell (1, 6), cell (0, 6), cell (1, 5), cell (1, 4) });
    // A cell reached again in the same stroke is not reported again: the repeated (1, 5) and the
    // way back over (1, 5) and (1, 4) add nothing.
    EXPECT_EQ (chosen, (std::vector<std::pair<int, int>> { { 1, 4 }, { 1, 5 }, { 1, 6 }, { 0, 6 } }));
    settle();
    EXPECT_EQ (cells(), "00000011,11111100,00000000") << "the last choice of the third group wins; earlier groups filled";
}

TEST_F (GridEditorTest, ModifiedClicksPerOutput)
{
    struct Case
    {
        const char* name;
        bool melody;
        // The right-button cases pass true as the second Pointer field.
        Pointer pointer;
        const char* accents;
        const char* ties;
        const char* mutes;
    };
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto ctrlShift = ctrl.withFlags (juce::ModifierKeys::shiftModifier);
    const char* none = "0000000000000000";
    const Case cases[] = {
        // Ctrl+Shift where the window manager takes Alt+click.
        { "Ctrl+Shift: accent", false, { ctrlShift }, "0000010000000000", none, none },
        { "Ctrl+Shift, right button: tie", false, { ctrlShift, true }, none, "0000010000000000", none },
        { "Alt: accent", false, { alt }, "0000010000000000", none, none },
        { "Alt+Shift: tie", false, { alt.withFlags (juce::ModifierKeys::shiftModifier) }, none, "0000010000000000", none },
        { "Ctrl: mute", false, { ctrl }, none, none, "0000010000000000" },
        { "Ctrl in the melody: nothing", true, { ctrl }, none, none, none },
        { "Alt in the melody: accent all the same", true, { alt }, "0000010000000000", none, none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts with no accent, tie or mute.
        for (const auto& key : { IDs::accentPattern, IDs::tiePattern, IDs::mutedColumns })
            tree().setProperty (key, none, nullptr);
        tree().setProperty (IDs::melodyOutput, c.melody, nullptr);
        settle();
        // Column 5 of row 2, so a changed pattern shows a single bit at index 5.
        click (grid().gridCells, cell (2, 5), c.pointer);
        settle();
        EXPECT_EQ (text (IDs::accentPattern), c.accents);
        EXPECT_EQ (text (IDs::tiePattern), c.ties);
        EXPECT_EQ (text (IDs::mutedColumns), c.mutes);
        EXPECT_EQ (cells(), "") << "no chord chosen by a modified click";
    }

    // Shift clears from the clicked group on.
    tree().setProperty (IDs::melodyOutput, false, nullptr);
    settle();
    // A click on column 15 of the third row fills the chord over every column up to it.
    click (grid().gridCells, cell (2, 15));
    settle();
    ASSERT_EQ (cells(), "0000000000000000,0000000000000000,1111111111111111");
    // Shift on column 9 clears from the start of its group, column 8, to the end, so the eight
    // leading ones stay.
    click (grid().gridCells, cell (0, 9), { shift });
    settle();
    EXPECT_EQ (cells(), "0000000000000000,0000000000000000,1111111100000000");
}

TEST_F (GridEditorTest, IndicatorRowHintsNameTheCellGestureThatWorks)
{
    auto& main = *editor->getMainComponent();
    // The accent indicator of column 5; the tie row lies just below it.
    const auto a = grid().getAccentIndicatorBounds (5);
    struct Case
    {
        juce::Point<float> hover;
        const char* hint;
        Pointer gesture;
        const juce::Identifier& changed;
    };
    const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    const Case cases[] = {
        { a.getCentre(), "Click to toggle accents on individual divisions. Shortcut: Ctrl+Shift + click grid cell",
          { ctrlShift }, IDs::accentPattern },
        { { a.getCentreX(), a.getBottom() + 5.0f }, "Click to toggle ties between divisions. Shortcut: Ctrl+Shift + right-click grid cell",
          { ctrlShift, true }, IDs::tiePattern },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hint);
        moveTo (grid(), c.hover);
        // The hint reaches the status line after the hover, so the test waits up to half a second
        // for it.
        ASSERT_TRUE (pumpUntil ([&] { return main.getStatusLine().getText() == c.hint; }, 500)) << main.getStatusLine().getText();

        // The gesture the hint names, on a cell of column 7.
        click (grid().gridCells, cell (1, 7), c.gesture);
        settle();
        // Each gesture sets only bit 7 of its own pattern, with no mute and no chord.
        EXPECT_EQ (text (c.changed), "0000000100000000");
        EXPECT_EQ (text (IDs::mutedColumns), "0000000000000000");
        EXPECT_EQ (cells(), "");
    }
}

TEST_F (GridEditorTest, DragAlongTheAccentRowFlipsEachColumnOnce)
{
    std::vector<juce::Point<float>> path;
    for (const auto column : { 3, 4, 5, 6, 5, 4, 3 })
        path.push_back (grid().getAccentIndicatorBounds (column).getCentre());
    drag (grid(), path);
    // Going back over columns 5, 4 and 3 flips nothing, so columns 3 to 6 end up set.
    EXPECT_EQ (text (IDs::accentPattern), "0001111000000000");

    // Just below the accents: the ties.
    const auto a = grid().getAccentIndicatorBounds (8);
    click (grid(), juce::Point<float> (a.getCentreX(), a.getBottom() + 5.0f));
    EXPECT_EQ (text (IDs::tiePattern), "0000000010000000");
}

TEST_F (GridEditorTest, PhraseMarkersByModeAndByCtrlClick)
{
    setPhraseMode (1); // "Fix Phrase Beginning": entering the melody arms the beginning marker
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    pumpMessages (20);
    EXPECT_EQ (grid().getEditMode(), GridComponent::phraseBeginningMode);
    EXPECT_TRUE (grid().phraseBeginningAdjustmentActive);

    // With beginning placement armed, a plain click on column 6 moves that marker.
    click (grid(), onGrid (1, 6));
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedBeginningPosition), 6);
    EXPECT_EQ (cells(), "") << "placing a marker chooses no chord";

    tree().setProperty (IDs::melodyOutput, false, nullptr);
    setPhraseMode (2); // "Fix Phrase Ending"
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    pumpMessages (20);
    EXPECT_EQ (grid().getEditMode(), GridComponent::phraseEndingMode);
    click (grid(), onGrid (0, 12));
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), 12);
    // A Ctrl+click moves the ending marker too, here to column 9.
    click (grid(), onGrid (2, 9), { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) });
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), 9);

    // In edit mode, Ctrl+click places the marker of the phrase mode.
    click (container().toolbar.getButton ("melodyEdit"));
    pumpMessages (20);
    // The melody edit button returns the grid to cell editing, where a Ctrl+click on the cells
    // leaves the marker at 9.
    EXPECT_EQ (grid().getEditMode(), GridComponent::cellsMode);
    click (grid().gridCells, cell (0, 3), { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) });
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), 9) << "the cells take Ctrl+clicks in edit mode";
}

TEST_F (GridEditorTest, CtrlClickPlacesThePhraseModesMarkerWhicheverPlacementIsArmed)
{
    // The phrase mode decides, not the armed placement: with the other marker's placement left
    // armed (as when the mode changes under an armed grid before the toolbar hears of it), a
    // plain click would move the armed marker, a Ctrl+click moves the mode's own marker.
    struct Case
    {
        const char* name;
        int phraseMode;
        bool armEnding;
        juce::Identifier placed, kept;
        int keptAt;
    };
    const Case cases[] = {
        { "Fix Phrase Beginning, ending armed", 1, true, IDs::fixedBeginningPosition, IDs::fixedEndingPosition, 14 },
        { "Fix Phrase Ending, beginning armed", 2, false, IDs::fixedEndingPosition, IDs::fixedBeginningPosition, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Leaving the melody lets each case enter it again with its own mode; the markers start at
        // 2 and 14.
        tree().setProperty (IDs::melodyOutput, false, nullptr);
        tree().setProperty (IDs::fixedBeginningPosition, 2, nullptr);
        tree().setProperty (IDs::fixedEndingPosition, 14, nullptr);
        enterMelodyWithPhraseMode (c.phraseMode);
        // The other marker's placement is armed by hand after entering, against what the mode
        // armed.
        grid().setEditMode (c.armEnding ? GridComponent::phraseEndingMode : GridComponent::phraseBeginningMode);
        grid().setPhraseEndingAdjustment (c.armEnding);
        grid().setPhraseBeginningAdjustment (! c.armEnding);

        click (grid(), onGrid (1, 5), { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) });
        settle();
        // The grid's own state must hold the same marker positions as the tree.
        EXPECT_EQ (stored (c.placed), 5);
        EXPECT_EQ (stored (c.kept), c.keptAt);
        EXPECT_EQ (grid().gridState.fixedBeginningPosition, stored (IDs::fixedBeginningPosition));
        EXPECT_EQ (grid().gridState.fixedEndingPosition, stored (IDs::fixedEndingPosition));
        EXPECT_EQ (cells(), "") << "a Ctrl+click chooses no chord";
    }
}

TEST_F (GridEditorTest, ReturnInMuteModeMutesAndUnmutesTheCursorColumn)
{
    click (container().toolbar.getButton ("mute"));
    pumpMessages (20);
    ASSERT_EQ (grid().getEditMode(), GridComponent::muteMode);
    juce::StringArray said;
    grid().onAnnouncement = [&] (const juce::String& text) { said.add (text); };

    focus (grid());
    for (int i = 0; i < 4; ++i) // the first Right puts the cursor on column 1
        pressKey (grid(), juce::KeyPress (juce::KeyPress::rightKey));
    pressKey (grid(), juce::KeyPress (juce::KeyPress::downKey));
    // Four Rights and one Down leave the cursor at column 4, row 1.
    ASSERT_EQ (grid().getCursor(), juce::Point<int> (4, 1));

    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::returnKey)));
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0000100000000000");
    EXPECT_TRUE (said[said.size() - 1].startsWith ("Muted")) << said.joinIntoString (" | ");
    EXPECT_EQ (cells(), "") << "Return mutes here; it chooses no chord";

    // Left to column 3 and Return mutes it; Right back to 4 and Return unmutes 4, leaving only
    // column 3 muted.
    pressKey (grid(), juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::returnKey)));
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0001000000000000");
    EXPECT_TRUE (said[said.size() - 1].startsWith ("Unmuted")) << said.joinIntoString (" | ");
    EXPECT_EQ (grid().gridState.mutedColumns, getMutedColumns (processor.parameterState));
    EXPECT_EQ (cells(), "");
}

TEST_F (GridEditorTest, PickingAFixingPhraseModeInTheMelodyArmsThePlacementAtOnce)
{
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    pumpMessages (20);
    // Entering the melody in Solo Mode leaves the grid in cell editing.
    ASSERT_EQ (grid().getEditMode(), GridComponent::cellsMode);
    auto& temporary = processor.temporaryState;

    // The melody panel's box, as the user picks from it; no message-loop turn in between, so
    // the grid must not wait for the parameter tree's own refresh.
    auto& box = editor->getMainComponent()->containerComponent.melodyControls.phraseModeBox;
    struct Step
    {
        int phraseMode;
        int editMode;
        bool beginning, ending, flags;
    };
    const Step steps[] = {
        { 2, GridComponent::phraseEndingMode, false, true, true },     // "Fix Phrase Ending"
        { 1, GridComponent::phraseBeginningMode, true, false, true },  // "Fix Phrase Beginning"
        { 3, GridComponent::cellsMode, false, false, false },          // "Direct Mode"
        { 2, GridComponent::phraseEndingMode, false, true, true },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.phraseMode);
        // The notification is synchronous, so the grid must react within this call.
        box.setSelectedItemIndex (step.phraseMode, juce::sendNotificationSync);
        EXPECT_EQ (grid().getEditMode(), step.editMode);
        EXPECT_EQ (grid().phraseBeginningAdjustmentActive, step.beginning);
        EXPECT_EQ (grid().phraseEndingAdjustmentActive, step.ending);
        // The temporary ending flag and the fixedPhrase button are on for both fixing modes and
        // off in Direct Mode.
        EXPECT_EQ ((bool) temporary.getProperty (IDs::phraseEndingAdjustmentActive), step.flags);
        EXPECT_EQ (container().toolbar.getButton ("fixedPhrase").getToggleState(), step.flags);
    }

    // Armed by the box, a plain click on a cell places the ending marker.
    click (grid(), onGrid (1, 7));
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), 7);
}

TEST_F (GridEditorTest, RightClickOnACellMutesOnlyInTheLoop)
{
    // Right button with no modifiers.
    const auto right = Pointer { {}, true };
    click (grid().gridCells, cell (1, 5), right);
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0000010000000000");
    EXPECT_EQ (grid().gridState.mutedColumns.size(), 16u);
    EXPECT_TRUE (grid().gridState.mutedColumns[5]);
    EXPECT_EQ (cells(), "") << "a right-click chooses no chord";

    // Row 0 in the same column unmutes it: only the column counts.
    click (grid().gridCells, cell (0, 5), right);
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0000000000000000");

    // In the melody output it does nothing, also while a marker is placed (the grid takes it).
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    settle();
    // In the melody, a right-click on a cell leaves the mutes as they are.
    click (grid().gridCells, cell (1, 5), right);
    setPhraseMode (2);
    ASSERT_EQ (grid().getEditMode(), GridComponent::phraseEndingMode);
    const auto ending = (int) tree().getProperty (IDs::fixedEndingPosition);
    // Even with ending placement armed, a right press on the grid must place nothing.
    click (grid(), onGrid (1, 9), right);
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0000000000000000");
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), ending) << "a right press places no marker";
    EXPECT_EQ (cells(), "");
}

TEST_F (GridEditorTest, KeysOnTheLiveEditor)
{
    focus (grid());
    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::rightKey)));
    // The first Right moves the cursor from column 0 to column 1, row 0.
    EXPECT_EQ (grid().getCursor(), juce::Point<int> (1, 0));
    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::returnKey)));
    settle();
    // Return chooses the cell under the cursor.
    EXPECT_EQ (cells(), "111,000,000");
    // Ctrl+A is not handled: pressKey returns false and no accent is set.
    EXPECT_FALSE (pressKey (grid(), juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a')));
    EXPECT_EQ (text (IDs::accentPattern), "0000000000000000");
}

TEST_F (GridEditorTest, ClosingTheEditorResetsTransientState)
{
    moveTo (grid().gridCells, cell (1, 2));
    // Hovering a cell publishes its row to the temporary state.
    EXPECT_EQ ((int) processor.temporaryState.getProperty (IDs::hoveredRow), 1);
    setPhraseMode (2);
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return (bool) processor.temporaryState.getProperty (IDs::phraseEndingAdjustmentActive); }));

    // Closing the editor resets the hovered row to −1 and clears both placement flags.
    editor.close();
    EXPECT_EQ ((int) processor.temporaryState.getProperty (IDs::hoveredRow), -1);
    EXPECT_FALSE ((bool) processor.temporaryState.getProperty (IDs::phraseEndingAdjustmentActive));
    EXPECT_FALSE ((bool) processor.temporaryState.getProperty (IDs::phraseBeginningAdjustmentActive));
}

TEST_F (GridEditorTest, PaintingAFreshFactoryPresetLeavesItClean)
{
    auto preset = loadFactoryPreset ("Pentatonic 2a");
    ASSERT_TRUE (preset.isValid());
    auto parameters = preset.getChildWithName ("Parameters");
    // Accent and tie are removed, so a write of either by the grid would show.
    parameters.removeProperty (IDs::accentPattern, nullptr);
    parameters.removeProperty (IDs::tiePattern, nullptr);
    {
        // The load runs within ScopedPresetLoad and the engine is refreshed before the dirty flag
        // is cleared, so only later writes can set it.
        const ScopedPresetLoad load (processor, processor.getSharedState(), "Pentatonic 2a");
        processor.loadState (preset, true, processor.isInstanceSyncEnabled());
        processor.engine.refreshFromState();
    }
    processor.getSharedState().setDirty (false);
    pumpMessages (60);

    // A full paint of the editor, then pumping, so any write the paint triggers would land before
    // the checks.
    editor->createComponentSnapshot (editor->getLocalBounds());
    pumpMessages (60);
    EXPECT_FALSE (tree().hasProperty (IDs::accentPattern));
    EXPECT_FALSE (tree().hasProperty (IDs::tiePattern));
    EXPECT_FALSE (processor.getSharedState().isDirty());
}

TEST_F (GridEditorTest, ArrowsMoveThePatternAndBothMarkersOneStepAndTheGridDrawsWhatIsStored)
{
    // Ending at 12, beginning at 4, and the first chord stored in columns 0 to 2.
    tree().setProperty (IDs::fixedEndingPosition, 12, nullptr);
    tree().setProperty (IDs::fixedBeginningPosition, 4, nullptr);
    processor.getSharedState().state.setProperty (IDs::cellStates, "0000000000000000,0000000000000000,1110000000000000", nullptr);
    enterMelodyWithPhraseMode (2); // "Fix Phrase Ending"
    ASSERT_EQ (drawn().markerColumns (true, 16), columns ({ 12 }));

    for (int step = 1; step <= 3; ++step)
    {
        SCOPED_TRACE (step);
        // Each left click raises the displacement by one and moves both markers one column left.
        click (grid().leftButton);
        settle();
        EXPECT_EQ (processor.getSharedState().getRhythmicDisplacement(), step);
        EXPECT_EQ (stored (IDs::fixedEndingPosition), 12 - step);
        EXPECT_EQ (stored (IDs::fixedBeginningPosition), 4 - step);

        const auto picture = drawn();
        EXPECT_EQ (picture.markerColumns (true, 16), columns ({ 12 - step }));
        // Columns after the ending marker are shaded: for step 1 the marker is at 11 and 12 to 15
        // are shaded.
        EXPECT_EQ (picture.dimmedColumns (0, 16), range (13 - step, 16));
        // The first chord's three cells, stored at 0..2, are drawn shifted left by the step.
        for (int c = 0; c < 16; ++c)
        {
            // A column is lit when c + step, wrapped into 0..15, is a stored column 0 to 2: for
            // step 1, columns 15, 0 and 1.
            const auto lit = gridops::wrap (c + step, 16) < 3;
            EXPECT_EQ (picture.brightness (2, c, 0.4f) > 280, lit) << "column " << c;
        }
    }

    // The right arrow undoes one step: displacement 3 → 2, markers back to 10 and 2.
    click (grid().rightButton);
    settle();
    EXPECT_EQ (processor.getSharedState().getRhythmicDisplacement(), 2);
    EXPECT_EQ (stored (IDs::fixedEndingPosition), 10);
    EXPECT_EQ (stored (IDs::fixedBeginningPosition), 2);
    EXPECT_EQ (drawn().markerColumns (true, 16), columns ({ 10 }));
}

TEST_F (GridEditorTest, TheBeginningMarkerAndItsShadeFollowAClickPOrReturnAtOnce)
{
    // A user preset in the melody with "Fix Phrase Beginning", loaded fresh before each gesture:
    // a clean, named state whose markers are the document's texts, as after any load.
    enterMelodyWithPhraseMode (1);
    // Saved once; each gesture below starts from a fresh load of it.
    ASSERT_TRUE (saveUserPreset ("Beginnings", processor.createPresetState()).wasOk());

    struct Gesture
    {
        const char* name;
        std::function<void()> act;
        int column;
    };
    const Gesture gestures[] = {
        { "click", [this] { click (grid(), onGrid (1, 5)); }, 5 },
        { "P", [this]
          {
              focus (grid());
              for (int i = 0; i < 2; ++i) // the first Right puts the cursor on column 1
                  pressKey (grid(), juce::KeyPress (juce::KeyPress::rightKey));
              pressKey (grid(), juce::KeyPress ('p', {}, 'p'));
          },
          2 },
        { "Return", [this]
          {
              focus (grid());
              // The expected 9 is column 2, where the P gesture left the cursor, plus these seven
              // Rights.
              for (int i = 0; i < 7; ++i)
                  pressKey (grid(), juce::KeyPress (juce::KeyPress::rightKey));
              pressKey (grid(), juce::KeyPress (juce::KeyPress::returnKey));
          },
          9 },
    };
    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE (gesture.name);
        // Reloading each time makes every gesture start from a clean state with the beginning
        // drawn at column 0.
        ASSERT_TRUE (presetload::loadPreset (processor, "Beginnings", presetload::Source::user).wasOk());
        pumpMessages (40);
        ASSERT_TRUE (grid().phraseBeginningAdjustmentActive);
        ASSERT_FALSE (processor.getSharedState().isDirty());
        ASSERT_EQ (drawn().markerColumns (false, 16), columns ({ 0 }));

        gesture.act();
        settle();
        EXPECT_EQ (stored (IDs::fixedBeginningPosition), gesture.column);
        const auto picture = drawn();
        EXPECT_EQ (picture.markerColumns (false, 16), columns ({ gesture.column }));
        EXPECT_EQ (picture.dimmedColumns (12, 16), range (0, gesture.column)) << "the divisions before the beginning are shaded";
    }
}

TEST_F (GridEditorTest, AHostRestoreUnderTheOpenEditorShowsTheRestoredMutesAndMarkersAndEditsKeepThem)
{
    // Ctrl+click on a loop cell toggles that column's mute.
    const auto ctrl = Pointer { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) };
    click (grid().gridCells, cell (1, 0), ctrl);
    click (grid().gridCells, cell (1, 1), ctrl);
    settle();
    ASSERT_EQ (text (IDs::mutedColumns), "1100000000000000");

    // The marker part of the saved state: the ending at 12, the beginning at 6.
    tree().setProperty (IDs::fixedEndingPosition, 12, nullptr);
    tree().setProperty (IDs::fixedBeginningPosition, 6, nullptr);
    // The saved state holds mutes on 0 and 1 and markers at 12 and 6.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // Then mutes and markers are all changed away before the restore.
    click (grid().gridCells, cell (1, 0), ctrl);
    click (grid().gridCells, cell (1, 1), ctrl);
    tree().setProperty (IDs::fixedEndingPosition, 3, nullptr);
    tree().setProperty (IDs::fixedBeginningPosition, 1, nullptr);
    settle();
    ASSERT_EQ (text (IDs::mutedColumns), "0000000000000000");
    // A copy so the restore can be shown to leave the shared state untouched.
    const auto sharedBefore = processor.getSharedState().state.createCopy();

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    pumpMessages (40);
    ASSERT_TRUE (processor.getSharedState().state.isEquivalentTo (sharedBefore)) << "the restore keeps the shared state";
    ASSERT_EQ (text (IDs::mutedColumns), "1100000000000000");

    // Muted columns draw grey in the loop: the first two cells lose their row colour.
    {
        const auto picture = drawn();
        const auto pixel = [&] (int column)
        {
            // Row 0 at each column's centre; a pixel with equal red, green and blue counts as
            // grey.
            const auto p = picture.image.getPixelAt (picture.cells.getX() + juce::roundToInt (((float) column + 0.5f) * picture.size.x),
                                                     picture.cells.getY() + juce::roundToInt (0.5f * picture.size.y));
            return p;
        };
        for (int c = 0; c < 4; ++c)
        {
            const auto p = pixel (c);
            const auto grey = p.getRed() == p.getGreen() && p.getGreen() == p.getBlue();
            EXPECT_EQ (grey, c < 2) << "column " << c;
        }
    }

    // The mute after the restore adds column 5 to the restored 0 and 1.
    click (grid().gridCells, cell (1, 5), ctrl);
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "1100010000000000") << "the next mute keeps the restored ones";

    // The markers took the same road.
    enterMelodyWithPhraseMode (2); // "Fix Phrase Ending"
    EXPECT_EQ (drawn().markerColumns (true, 16), columns ({ 12 }));
    // One left click moves the restored markers: 12 → 11 and 6 → 5.
    click (grid().leftButton);
    settle();
    EXPECT_EQ (stored (IDs::fixedEndingPosition), 11);
    EXPECT_EQ (stored (IDs::fixedBeginningPosition), 5);
    EXPECT_EQ (drawn().markerColumns (true, 16), columns ({ 11 }));
}

TEST_F (GridEditorTest, ClearingTheLengthLeavesNoCellsAndNoAccentButtons)
{
    processor.getSharedState().state.setProperty (IDs::cellStates, "1111111111111111,0000000000000000,0000000000000000", nullptr);
    settle();
    const auto cellArea = grid().gridCells.getBounds();
    ASSERT_TRUE (grid().accentClaveButton.isVisible());

    // An empty length leaves no divisions to draw.
    processor.getSharedState().setDivisions ("");
    settle();
    const auto after = grid().createComponentSnapshot (grid().getLocalBounds(), true, 1.0f);
    // Pixel (2, 2) of the grid serves as background; every third pixel of the old cell area must
    // match it.
    const auto background = after.getPixelAt (2, 2);
    int cellPixels = 0;
    for (int x = cellArea.getX(); x < cellArea.getRight(); x += 3)
        for (int y = cellArea.getY(); y < cellArea.getBottom(); y += 3)
            cellPixels += after.getPixelAt (x, y) != background ? 1 : 0;
    EXPECT_EQ (cellPixels, 0) << "no cell of the old length is drawn";
    for (auto* button : { (juce::Component*) &grid().accentClaveButton, (juce::Component*) &grid().accentDownbeatsButton,
                          (juce::Component*) &grid().accentClearButton, (juce::Component*) &grid().accentRotateLeftButton,
                          (juce::Component*) &grid().accentRotateRightButton, (juce::Component*) &grid().leftButton })
        EXPECT_FALSE (button->isVisible()) << button->getName();

    // A click where the cells were changes nothing.
    click (*editor->getMainComponent(), editor->getMainComponent()->getLocalPoint (&grid(), cellArea.getCentre().toFloat()));
    settle();
    EXPECT_EQ (cells(), "1111111111111111,0000000000000000,0000000000000000");

    processor.getSharedState().setDivisions ("16");
    settle();
    EXPECT_TRUE (grid().accentClaveButton.isVisible());
    EXPECT_TRUE (grid().gridCells.isVisible());
    // With 16 divisions again, a pixel inside the first cell differs from the background.
    EXPECT_NE (grid().createComponentSnapshot (grid().getLocalBounds(), true, 1.0f).getPixelAt (cellArea.getX() + 10, cellArea.getY() + 7),
               background);

    // The pitch-slider view likewise keeps no slider of the old length.
    auto& strip = grid().divisionPitchSliders;
    const auto shownSliders = [&strip]
    {
        int shown = 0;
        for (int i = 0; i < DivisionPitchSliders::numSliders; ++i)
            shown += strip.getSlider (i).isVisible() ? 1 : 0;
        return shown;
    };
    // In the slider view the shown count follows the length: 16, then 0, then 16.
    click (container().toolbar.getButton ("pitchSliders"));
    settle();
    ASSERT_TRUE (strip.isVisible());
    EXPECT_EQ (shownSliders(), 16);
    processor.getSharedState().setDivisions ("");
    settle();
    EXPECT_EQ (shownSliders(), 0);
    processor.getSharedState().setDivisions ("16");
    settle();
    EXPECT_EQ (shownSliders(), 16);
}

namespace
{
// The grid writes an edit back one message turn after the click. A write of something else in
// between (the host's tempo arrives this way, often while the host ramps it) refreshes the window:
// the click must survive it and be written, and a real change of the pattern must still win.
TEST_F (GridEditorTest, AClickSurvivesAnUnrelatedWriteBeforeItIsStoredAndARealChangeStillWins)
{
    const auto before = processor.getSharedState().getCellStates();
    // Right after the click the grid holds the edit, not yet written to the shared state.
    editortest::click (grid().gridCells, cell (0, 0));
    const auto clicked = grid().gridState.cells;
    ASSERT_NE (clicked, before) << "the click chose a chord";

    // An unrelated shared-state write lands before the edit is written.
    processor.getSharedState().state.setProperty (IDs::dawBpm, 97.0, nullptr);
    EXPECT_EQ (grid().gridState.cells, clicked) << "the refresh left the edit alone";
    settle();
    EXPECT_EQ (processor.getSharedState().getCellStates(), clicked);

    // A pattern that changes under a click on its way (a paste, a preset) is what is kept.
    editortest::click (grid().gridCells, cell (1, 4));
    processor.getSharedState().state.setProperty (IDs::cellStates, "", nullptr);
    settle();
    EXPECT_EQ (grid().gridState.cells, processor.getSharedState().getCellStates());
    EXPECT_EQ (processor.getSharedState().state.getProperty (IDs::cellStates).toString(), "");
}
} // namespace
