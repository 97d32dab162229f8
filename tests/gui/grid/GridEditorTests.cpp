#include "GridFixture.h"
#include "gui/main/MainComponent.h"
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
    juce::String cells() { return processor.getSharedState().state.getProperty (IDs::cellStates).toString(); }

    juce::Point<float> cell (int row, int column)
    {
        const auto& cells = grid().gridCells;
        return { ((float) column + 0.5f) * cells.cellSize.x, ((float) row + 0.5f) * cells.cellSize.y };
    }

    juce::Point<float> onGrid (int row, int column)
    {
        return grid().getLocalPoint (&grid().gridCells, cell (row, column));
    }

    void setPhraseMode (int index)
    {
        auto* parameter = processor.parameterState.getParameter ("phraseMode");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
        pumpMessages (20);
    }

    // Lets the grid's asynchronous change message reach the container.
    static void settle() { pumpMessages (40); }
};
} // namespace

TEST_F (GridEditorTest, ClickAndDragChooseEachCellOnce)
{
    std::vector<std::pair<int, int>> chosen;
    auto& cellsChild = grid().gridCells;
    cellsChild.onCellSelected = [&] (int row, int column)
    {
        chosen.emplace_back (row, column);
        grid().selectCell (row, column);
    };

    drag (cellsChild, { cell (1, 4), cell (1, 5), cell (1, 5), cell (1, 6), cell (0, 6), cell (1, 5), cell (1, 4) });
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
        for (const auto& key : { IDs::accentPattern, IDs::tiePattern, IDs::mutedColumns })
            tree().setProperty (key, none, nullptr);
        tree().setProperty (IDs::melodyOutput, c.melody, nullptr);
        settle();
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
    click (grid().gridCells, cell (2, 15));
    settle();
    ASSERT_EQ (cells(), "0000000000000000,0000000000000000,1111111111111111");
    click (grid().gridCells, cell (0, 9), { shift });
    settle();
    EXPECT_EQ (cells(), "0000000000000000,0000000000000000,1111111100000000");
}

TEST_F (GridEditorTest, IndicatorRowHintsNameTheCellGestureThatWorks)
{
    auto& main = *editor->getMainComponent();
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
        ASSERT_TRUE (pumpUntil ([&] { return main.getStatusLine().getText() == c.hint; }, 500)) << main.getStatusLine().getText();

        // The gesture the hint names, on a cell of column 7.
        click (grid().gridCells, cell (1, 7), c.gesture);
        settle();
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
    click (grid(), onGrid (2, 9), { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) });
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), 9);

    // In edit mode, Ctrl+click places the marker of the phrase mode.
    click (container().toolbar.getButton ("melodyEdit"));
    pumpMessages (20);
    EXPECT_EQ (grid().getEditMode(), GridComponent::cellsMode);
    click (grid().gridCells, cell (0, 3), { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) });
    settle();
    EXPECT_EQ ((int) tree().getProperty (IDs::fixedEndingPosition), 9) << "the cells take Ctrl+clicks in edit mode";
}

TEST_F (GridEditorTest, PickingAFixingPhraseModeInTheMelodyArmsThePlacementAtOnce)
{
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    pumpMessages (20);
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
        box.setSelectedItemIndex (step.phraseMode, juce::sendNotificationSync);
        EXPECT_EQ (grid().getEditMode(), step.editMode);
        EXPECT_EQ (grid().phraseBeginningAdjustmentActive, step.beginning);
        EXPECT_EQ (grid().phraseEndingAdjustmentActive, step.ending);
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
    const auto right = Pointer { {}, true };
    click (grid().gridCells, cell (1, 5), right);
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0000010000000000");
    EXPECT_EQ (grid().gridState.mutedColumns.size(), 16u);
    EXPECT_TRUE (grid().gridState.mutedColumns[5]);
    EXPECT_EQ (cells(), "") << "a right-click chooses no chord";

    click (grid().gridCells, cell (0, 5), right);
    settle();
    EXPECT_EQ (text (IDs::mutedColumns), "0000000000000000");

    // In the melody output it does nothing, also while a marker is placed (the grid takes it).
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    settle();
    click (grid().gridCells, cell (1, 5), right);
    setPhraseMode (2);
    ASSERT_EQ (grid().getEditMode(), GridComponent::phraseEndingMode);
    const auto ending = (int) tree().getProperty (IDs::fixedEndingPosition);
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
    EXPECT_EQ (grid().getCursor(), juce::Point<int> (1, 0));
    EXPECT_TRUE (pressKey (grid(), juce::KeyPress (juce::KeyPress::returnKey)));
    settle();
    EXPECT_EQ (cells(), "111,000,000");
    EXPECT_FALSE (pressKey (grid(), juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a')));
    EXPECT_EQ (text (IDs::accentPattern), "0000000000000000");
}

TEST_F (GridEditorTest, ClosingTheEditorResetsTransientState)
{
    moveTo (grid().gridCells, cell (1, 2));
    EXPECT_EQ ((int) processor.temporaryState.getProperty (IDs::hoveredRow), 1);
    setPhraseMode (2);
    tree().setProperty (IDs::melodyOutput, true, nullptr);
    pumpMessages (20);
    EXPECT_TRUE ((bool) processor.temporaryState.getProperty (IDs::phraseEndingAdjustmentActive));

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
    parameters.removeProperty (IDs::accentPattern, nullptr);
    parameters.removeProperty (IDs::tiePattern, nullptr);
    {
        const ScopedPresetLoad load (processor, processor.getSharedState(), "Pentatonic 2a");
        processor.loadState (preset, true, processor.isInstanceSyncEnabled());
        processor.engine.refreshFromState();
    }
    processor.getSharedState().setDirty (false);
    pumpMessages (60);

    editor->createComponentSnapshot (editor->getLocalBounds());
    pumpMessages (60);
    EXPECT_FALSE (tree().hasProperty (IDs::accentPattern));
    EXPECT_FALSE (tree().hasProperty (IDs::tiePattern));
    EXPECT_FALSE (processor.getSharedState().isDirty());
}
