/*
 * Tests the grid container. The grid it holds follows the shared state and the parameter tree and
 * writes edits back coalesced. The pitch-slider view and the phrase-marker flags keep in step with
 * the output mode, and pitch-slider actions reach the engine. The fixture builds a 700 × 200
 * container on the processor and loads the grid from the current trees, so each test starts from
 * sixteen columns in three rows. Several tests run real audio blocks, or save and restore the
 * processor state, to check the container reacts to changes made outside the editor.
 */
#include "GridFixture.h"

#include "engine/EngineCommand.h"
#include "gui/grid/GridToolbarComponent.h"
#include "processor/Parameters.h"
#include "support/MelodyTestAccess.h"

namespace
{
class GridContainerTest : public GridFixture
{
protected:
    GridContainerTest()
    {
        container = std::make_unique<GridContainerComponent> (processor);
        container->setSize (700, 200);
        // The grid is loaded from the current trees before any test touches it.
        grid().setGridState (stateFromTrees(), false);
    }

    GridComponent& grid() { return container->grid; }

    std::unique_ptr<GridContainerComponent> container;
};
} // namespace

TEST_F (GridContainerTest, ModelFollowsTheSharedState)
{
    EXPECT_EQ (grid().numColumns, 16);
    EXPECT_EQ (grid().numRows, 3);
    EXPECT_FLOAT_EQ (grid().cellWidth, 20.0f);
    ASSERT_EQ (grid().rowLabels.size(), 3u);
    // Rows run in reverse chord order: row 0 shows the last chord, row 2 the first.
    EXPECT_EQ (grid().rowLabels[0]->getText(), "F") << "the top row shows the last chord";
    EXPECT_EQ (grid().rowLabels[2]->getText(), "C, G");
    // The clave groups add up to the sixteen columns: 3 + 3 + 2 + 3 + 3 + 2 = 16.
    EXPECT_EQ (grid().claveGroups, (std::vector<int> { 3, 3, 2, 3, 3, 2 }));
    EXPECT_EQ (grid().divisionsPerBeat, 4);

    // The first two lengths share 540 pixels of cells (48 × 11.25 and 64 × 8.4375), while four
    // divisions keep the 20-pixel width.
    for (const auto& [divisions, width] : std::vector<std::pair<const char*, float>> { { "48 (16x3)", 11.25f }, { "64", 8.4375f }, { "4", 20.0f } })
    {
        shared().setDivisions (divisions);
        EXPECT_FLOAT_EQ (grid().cellWidth, width) << divisions;
    }

    // Arrows only with a clave; the prefill and rotate buttons only in the loop output.
    EXPECT_TRUE (grid().leftButton.isVisible());
    // An empty clave hides the displacement arrows.
    shared().setClave ("");
    EXPECT_FALSE (grid().leftButton.isVisible());
    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    EXPECT_FALSE (grid().accentClaveButton.isVisible());
    EXPECT_FALSE (grid().accentRotateLeftButton.isVisible());
    parameterTree().setProperty (IDs::melodyOutput, false, nullptr);
    EXPECT_TRUE (grid().accentClearButton.isVisible());
}

TEST_F (GridContainerTest, TwoEditsInOneTurnWriteOnceAndEqualStatesWriteNothing)
{
    // Earlier refreshes land first, so the counters only count this test's writes.
    pumpMessages (20);
    PropertyWriteCounter sharedWrites (shared().state);
    PropertyWriteCounter parameterWrites (parameterTree());

    // Two edits in the same message turn: choosing a cell, then shifting left, which also moves
    // both markers and the displacement. Each property must still be written only once.
    grid().selectCell (1, 4);
    grid().shiftLeft();
    // Waits up to a second for the cell write, then 30 more turns in case a second write follows.
    pumpUntil ([&] { return sharedWrites.count (IDs::cellStates) > 0; }, 1000);
    pumpMessages (30);

    EXPECT_EQ (sharedWrites.count (IDs::cellStates), 1);
    EXPECT_EQ (sharedWrites.count (IDs::rhythmicDisplacement), 1);
    EXPECT_EQ (parameterWrites.count (IDs::fixedEndingPosition), 1);
    EXPECT_EQ (parameterWrites.count (IDs::fixedBeginningPosition), 1);
    EXPECT_EQ (shared().getRhythmicDisplacement(), 1);
    EXPECT_EQ (shared().state.getProperty (IDs::cellStates).toString(), "000000,111111,000000") << "the state after the second edit";

    const auto before = sharedWrites.total + parameterWrites.total;
    // Applying the grid's own state again must write nothing to either tree.
    grid().setGridState (grid().gridState, true);
    pumpMessages (50);
    EXPECT_EQ (sharedWrites.total + parameterWrites.total, before);
}

TEST_F (GridContainerTest, AfterLeavingInstanceSyncAnEditLandsInThePrivateState)
{
    // Held so its cells can be compared after the processor takes a state of its own.
    const auto processWide = SharedState::getInstance();
    const auto sharedBefore = processWide->state.getProperty (IDs::cellStates).toString();
    processor.setInstanceSyncEnabled (false);
    ASSERT_NE (&processor.getSharedState(), processWide.get());

    grid().selectCell (0, 0);
    // The private state's cell text stays empty until the edit is written.
    pumpUntil ([&] { return processor.getSharedState().state.getProperty (IDs::cellStates).toString().isNotEmpty(); }, 1000);
    EXPECT_EQ (processor.getSharedState().state.getProperty (IDs::cellStates).toString(), "111,000,000");
    EXPECT_EQ (processWide->state.getProperty (IDs::cellStates).toString(), sharedBefore);

    // The grid follows the private state now.
    processor.getSharedState().setDivisions ("8");
    EXPECT_EQ (grid().numColumns, 8);
}

TEST_F (GridContainerTest, ContainerLayout)
{
    container->setSize (700, 200);
    // The grid takes the full width from 3 pixels down and is 182 high; the toolbar is a 34-wide
    // column 10 pixels in.
    EXPECT_EQ (grid().getBounds(), juce::Rectangle<int> (0, 3, 700, 182));
    EXPECT_EQ (container->toolbar.getBounds(), juce::Rectangle<int> (10, 0, 34, 200));
}

TEST_F (GridContainerTest, FixedPhraseButtonFollowsThePhraseMode)
{
    setPhraseMode (2); // "Fix Phrase Ending"
    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    auto& temporary = processor.temporaryState;

    // In the melody with phrase mode 2, the grid enters ending placement and both temporary flags
    // are set.
    EXPECT_EQ (grid().getEditMode(), GridComponent::phraseEndingMode);
    EXPECT_TRUE ((bool) temporary.getProperty (IDs::phraseBeginningAdjustmentActive));
    EXPECT_TRUE ((bool) temporary.getProperty (IDs::phraseEndingAdjustmentActive));
    EXPECT_TRUE (grid().phraseEndingAdjustmentActive);

    // Back to the loop: no placement stays armed.
    parameterTree().setProperty (IDs::melodyOutput, false, nullptr);
    EXPECT_FALSE (grid().phraseEndingAdjustmentActive);
    EXPECT_FALSE (grid().phraseBeginningAdjustmentActive);
    EXPECT_FALSE ((bool) temporary.getProperty (IDs::phraseBeginningAdjustmentActive));
    EXPECT_FALSE ((bool) temporary.getProperty (IDs::phraseEndingAdjustmentActive));
    EXPECT_EQ (grid().getEditMode(), GridComponent::cellsMode);

    // Closing the editor while placing clears the flags too.
    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    temporary.setProperty (IDs::hoveredRow, 2, nullptr);
    // Destroying the container clears the placement flag and resets the hovered row from 2 to −1.
    container.reset();
    EXPECT_FALSE ((bool) temporary.getProperty (IDs::phraseEndingAdjustmentActive));
    EXPECT_EQ ((int) temporary.getProperty (IDs::hoveredRow), -1);
}

TEST_F (GridContainerTest, ReopeningRestoresThePitchSliderViewOnlyInTheLoop)
{
    // The view is stored as sliders; each reopened container must follow it only in the loop
    // output.
    parameterTree().setProperty (IDs::pitchSlidersVisibility, true, nullptr);
    for (const bool melody : { false, true })
    {
        SCOPED_TRACE (melody ? "melody output" : "loop output");
        parameterTree().setProperty (IDs::melodyOutput, melody, nullptr);
        // A fresh container per case reads the stored view when it is built.
        GridContainerComponent reopened (processor);
        reopened.setSize (700, 200);
        const auto sliders = ! melody;
        EXPECT_EQ (reopened.grid.pitchSlidersVisible, sliders);
        EXPECT_EQ (reopened.grid.divisionPitchSliders.isVisible(), sliders);
        EXPECT_EQ (reopened.grid.gridCells.isVisible(), ! sliders);
        EXPECT_EQ (reopened.grid.leftButton.isVisible(), ! sliders);
        EXPECT_EQ (reopened.grid.rowLabels[0]->isVisible(), ! sliders);
        EXPECT_EQ (reopened.toolbar.getButton ("pitchSliders").getToggleState(), sliders);
        EXPECT_EQ (reopened.toolbar.getButton ("grid").getToggleState(), ! sliders);
    }
}

TEST_F (GridContainerTest, OneShotValuesReachTheEngineForDivisionsUpTo63)
{
    auto& strip = grid().divisionPitchSliders;
    for (int d = 0; d < 64; ++d)
        strip.onDivisionValueDragged (d, 0.25f);
    for (int d = 0; d < 64; ++d)
        EXPECT_FLOAT_EQ (processor.engine.oneShotDivisionPitch[(size_t) d].load(), 0.25f) << d;

    strip.onDivisionValueDragged (64, 0.75f);
    strip.onDivisionValueDragged (-1, 0.75f);
    strip.onDivisionValueDragged (3, std::numeric_limits<float>::quiet_NaN());
    for (int d = 0; d < 64; ++d)
        EXPECT_FLOAT_EQ (processor.engine.oneShotDivisionPitch[(size_t) d].load(), 0.25f) << d;
}

TEST_F (GridContainerTest, PitchSliderPopupClickClearsThenFixesTheEnginesNote)
{
    // Every division plays the first chord (C, G); the engine plays for a few cycles.
    grid().selectCell (2, 0);
    pumpUntil ([&] { return shared().state.getProperty (IDs::cellStates).toString().isNotEmpty(); }, 1000);
    shared().setDawSync (false);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    {
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        processor.engine.manualStart = true;
        processor.engine.startPlayback();
    }
    MelodyTestAccess engine (processor.engine);
    juce::AudioBuffer<float> buffer (2, 512);
    int events = 0;
    // 48000 × 8 / 512 = 750 blocks, eight seconds of audio.
    for (int block = 0; block < 48000 * 8 / 512; ++block)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        events += midi.getNumEvents();
    }
    ASSERT_GT (events, 0);

    auto division = -1;
    // Takes the first division the loop gave a note.
    for (int d = 0; d < 16 && division < 0; ++d)
        if (engine.divisionNote (d) >= 0)
            division = d;
    ASSERT_GE (division, 0) << "the loop fixed a note somewhere";
    // The loop's pitch reports would reach the parameters at the processor's next timer tick,
    // which a loaded machine may delay past the value set below.
    DivisionPitchReport stale;
    // Pending pitch reports are drained so none of them overwrites the 0.5 set next.
    while (processor.engine.pitchReportQueue.tryDequeue (stale)) {}
    processor.parameterState.getParameter (getDivisionPitchParameterId (division))->setValueNotifyingHost (0.5f);
    pumpMessages (20);

    auto& slider = grid().divisionPitchSliders.getSlider (division);
    // A right press and release at (4, 50) on the slider: the popup click.
    const auto rightClick = [&]
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 4.0f, 50.0f },
                                  juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &slider, &slider, now, { 4.0f, 50.0f }, now, 1, false);
        slider.mouseDown (e);
        slider.mouseUp (e);
    };

    // The first popup click clears the division's note: no note, marked empty, and the slider
    // drawn faint.
    rightClick();
    EXPECT_EQ (engine.divisionNote (division), -1);
    EXPECT_TRUE (processor.engine.getEmptyDivisions()[(size_t) division]);
    EXPECT_FLOAT_EQ (slider.dimming, 0.4f) << "a division without a note is drawn faint";

    // The second click fixes a note again, picked from the division's candidates by the slider's
    // value: at 0.5, five candidates give index 2.
    rightClick();
    std::vector<int> candidates;
    {
        // The candidate list is read under the engine's mutex.
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        processor.engine.getDivisionNotes (division, candidates);
    }
    ASSERT_FALSE (candidates.empty());
    EXPECT_EQ (engine.divisionNote (division), candidates[(size_t) (0.5 * (double) candidates.size())]);
    EXPECT_FLOAT_EQ (slider.dimming, 1.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5) << "the click itself changes no value";
}

TEST_F (GridContainerTest, PitchSlidersTakeRestoredMutesWhileStopped)
{
    editortest::click (container->toolbar.getButton ("pitchSliders"));
    pumpMessages (20);
    ASSERT_TRUE (grid().pitchSlidersVisible);
    // The saved state has column 1 muted; the tree is cleared again before the restore.
    parameterTree().setProperty (IDs::mutedColumns, "0100000000000000", nullptr);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    parameterTree().setProperty (IDs::mutedColumns, "0000000000000000", nullptr);
    ASSERT_FALSE (grid().divisionPitchSliders.getSlider (1).mutedLook);

    // The restore happens with the transport stopped and must still reach the sliders.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    auto& strip = grid().divisionPitchSliders;
    EXPECT_TRUE (strip.getSlider (1).mutedLook);
    EXPECT_FALSE (strip.getSlider (1).isEnabled());
    EXPECT_FALSE (strip.getSlider (0).mutedLook);
}

TEST_F (GridContainerTest, ARestoreUnderTheOpenEditorShowsTheViewItWasSavedIn)
{
    juce::MemoryBlock gridView, sliderView;
    // One state is saved in the grid view and one after switching to the slider view.
    processor.getStateInformation (gridView);
    editortest::click (container->toolbar.getButton ("pitchSliders"));
    pumpMessages (20);
    ASSERT_TRUE (grid().pitchSlidersVisible);
    processor.getStateInformation (sliderView);

    struct Step { const juce::MemoryBlock* state; bool sliders; };
    // Grid, sliders, grid again, so the view switches both ways under the open editor.
    for (const auto& step : { Step { &gridView, false }, Step { &sliderView, true }, Step { &gridView, false } })
    {
        processor.setStateInformation (step.state->getData(), (int) step.state->getSize());
        pumpMessages (20);
        EXPECT_EQ (grid().pitchSlidersVisible, step.sliders);
        EXPECT_EQ (container->toolbar.getButton ("pitchSliders").getToggleState(), step.sliders);
        EXPECT_EQ (container->toolbar.getButton ("grid").getToggleState(), ! step.sliders);
        // Cell editing belongs to the grid view.
        EXPECT_EQ (container->toolbar.getButton ("edit").isVisible(), ! step.sliders);
    }

    // The toolbar still switches the view by a click after a restore.
    editortest::click (container->toolbar.getButton ("pitchSliders"));
    pumpMessages (20);
    EXPECT_TRUE (grid().pitchSlidersVisible);
}
