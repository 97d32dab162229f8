/*
 * Rendering tests for GridComponent on a 700 by 182 grid built from the fixture's stored state.
 * They take component snapshots at display scale 1 or 2. They check that painting writes nothing
 * to the parameter or shared trees and that empty or far-out settings still paint. They also check
 * that the caption, the playhead fade trail, the glow cache and the cached cells picture react to
 * the right changes. The fade tests replace the children's clocks so time can be advanced by hand,
 * including across the 32-bit counter wrap.
 */
#include "GridFixture.h"

#include "processor/Parameters.h"

namespace
{
class GridPaintingTest : public GridFixture
{
protected:
    GridPaintingTest()
    {
        // The grid is a member initialised before this body runs, so it can be sized and given the
        // stored state here.
        grid.setSize (700, 182);
        grid.setGridState (stateFromTrees(), false);
    }

    // A scale other than 1 renders as on a denser display, which the glow cache is expected to
    // follow.
    juce::Image render (float scale = 1.0f) { return grid.createComponentSnapshot (grid.getLocalBounds(), true, scale); }

    GridComponent grid { processor, processor.temporaryState };
};
} // namespace

TEST_F (GridPaintingTest, PaintingWritesNeitherTree)
{
    // A freshly loaded preset may carry no accent or tie text at all.
    parameterTree().removeProperty (IDs::accentPattern, nullptr);
    parameterTree().removeProperty (IDs::tiePattern, nullptr);
    // With both texts removed and the dirty flag cleared, any default the painter wrote back would
    // show as a property or a dirty state.
    shared().setDirty (false);
    grid.highlightRequiredSelection = true;
    grid.setCurrentDivision (2, true);

    PropertyWriteCounter sharedWrites (shared().state);
    PropertyWriteCounter parameterWrites (parameterTree());
    for (const bool melody : { false, true })
    {
        parameterTree().setProperty (IDs::melodyOutput, melody, nullptr);
        // Setting melodyOutput is itself a parameter write, so the counter restarts after it.
        parameterWrites.total = 0;
        render();
        render (2.0f);
        EXPECT_EQ (parameterWrites.total, 0);
    }
    EXPECT_EQ (sharedWrites.total, 0);
    EXPECT_FALSE (parameterTree().hasProperty (IDs::accentPattern));
    EXPECT_FALSE (parameterTree().hasProperty (IDs::tiePattern));
    EXPECT_FALSE (shared().isDirty());
}

TEST_F (GridPaintingTest, DegenerateSettingsPaintWithoutCrashing)
{
    const auto paintAll = [this]
    {
        render();
        // The cell and slider children are also painted on their own, at a fractional scale.
        grid.gridCells.createComponentSnapshot ({ 0, 0, 40, 40 }, true, 1.5f);
        grid.divisionPitchSliders.createComponentSnapshot ({ 0, 0, 40, 40 });
    };
    grid.setCurrentDivision (1, true);

    shared().setDivisions ("");
    paintAll();
    // An empty divisions text gives zero columns, which painting has to tolerate.
    EXPECT_EQ (grid.numColumns, 0);

    shared().setDivisions ("16");
    shared().setHarmonicTypeId ("");
    paintAll();

    // A swing longer than the clave's first group and far-out stored values.
    shared().setHarmonicTypeId ("pentatonic_1b");
    shared().setSwing ("123456789");
    shared().setClave ("3");
    auto state = stateFromTrees();
    state.rhythmicDisplacement = -1000000;
    // Both fixed markers lie outside the 16 columns: 63 past the end and -7 before the start.
    state.fixedEndingPosition = 63;
    state.fixedBeginningPosition = -7;
    grid.setGridState (state, false);
    parameterTree().setProperty (IDs::melodyOutput, true, nullptr);
    setPhraseMode (2);
    paintAll();

    // A style document without the grid's keys.
    loaded.style->tree.getChildWithName (IDs::GridComponent).removeAllProperties (nullptr);
    loaded.style->tree.getChildWithName (IDs::Colours).removeAllProperties (nullptr);
    // resized() re-reads the stripped style, so layout runs with none of the grid's keys.
    grid.resized();
    paintAll();
    EXPECT_EQ (grid.numRows, 3);
}

TEST_F (GridPaintingTest, WithoutGridColoursCellsAndSlidersDrawNoRowColour)
{
    // The colours tree is emptied before a second grid is built, so that grid starts without row
    // colours.
    loaded.gridColours->tree = juce::ValueTree ("GridColours");
    GridComponent bare (processor, processor.temporaryState);
    bare.setSize (700, 182);
    bare.setGridState (stateFromTrees(), false);
    bare.selectCell (0, 0);
    bare.setCurrentDivision (0, true);
    bare.createComponentSnapshot (bare.getLocalBounds());
    bare.updateDivisionPitchSliders();
    // With no row colours, neither child renders a glow, even after a chosen cell and a playhead.
    EXPECT_TRUE (bare.gridCells.rowColours.empty());
    EXPECT_EQ (bare.gridCells.glowRenderCount, 0);
    EXPECT_EQ (bare.divisionPitchSliders.glowRenderCount, 0);
}

TEST_F (GridPaintingTest, CaptionAsksForAClaveOverTheRows)
{
    const auto withoutCaption = render();
    shared().setClave ("");
    const auto withCaption = render();
    // The checked box is 120 by 12 pixels (1440) around a point 22 pixels below the top of the
    // rows. A point 40 pixels above it must stay the same, which keeps the caption over the rows.
    const auto centre = juce::Point<int> (grid.getWidth() / 2, juce::roundToInt (grid.gridTop) + 22);

    int changed = 0;
    for (int x = centre.x - 60; x < centre.x + 60; ++x)
        for (int y = centre.y - 6; y < centre.y + 6; ++y)
            changed += withCaption.getPixelAt (x, y) != withoutCaption.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 100) << "the white caption covers the middle of the rows";
    EXPECT_EQ (withCaption.getPixelAt (centre.x, centre.y - 40), withoutCaption.getPixelAt (centre.x, centre.y - 40));
}

TEST_F (GridPaintingTest, PlayheadLeavesOneTrailRecordPerRowAndNoneOnStop)
{
    // Moving from division 3 to 4 leaves one trail record per harmony row at column 3 and one
    // slider fade, and starts the timer that fades them.
    grid.setCurrentDivision (3, true);
    grid.setCurrentDivision (4, true);
    ASSERT_EQ (grid.gridCells.fadeTrail.size(), 3u);
    for (const auto& record : grid.gridCells.fadeTrail)
        EXPECT_EQ (record.column, 3);
    EXPECT_EQ (grid.divisionPitchSliders.fades.size(), 1u);
    EXPECT_TRUE (grid.isTimerRunning());

    // Clearing first means any record found afterwards came from the stop call.
    grid.gridCells.fadeTrail.clear();
    grid.divisionPitchSliders.fades.clear();
    grid.setCurrentDivision (4, false);
    EXPECT_TRUE (grid.gridCells.fadeTrail.empty());
    EXPECT_TRUE (grid.divisionPitchSliders.fades.empty());
    EXPECT_FALSE (grid.isPlaying);
}

TEST_F (GridPaintingTest, TrailFadesAcrossTheCounterWrapAndStopsTheTimer)
{
    loaded.style->tree.getChildWithName (IDs::Colours).setProperty (IDs::playheadFadeDurationMs, 200, nullptr);
    juce::uint32 now = 0xFFFFFF00u; // 256 ms before the 32-bit counter wraps
    // Both children read the same hand-set counter, so the test decides how much time has passed.
    grid.gridCells.clock = [&now] { return now; };
    grid.divisionPitchSliders.clock = [&now] { return now; };

    grid.setCurrentDivision (3, true);
    grid.setCurrentDivision (4, true);
    ASSERT_EQ (grid.gridCells.fadeTrail.size(), 3u);
    const auto initial = grid.gridCells.fadeTrail[0].initialOuterOpacity;

    now += 100; // half-way: 1 - 0.5^2
    grid.timerCallback();
    ASSERT_EQ (grid.gridCells.fadeTrail.size(), 3u);
    // After 100 of 200 ms the opacity is initial × (1 − 0.5²) = 0.75 × initial.
    EXPECT_NEAR (grid.gridCells.fadeTrail[0].outerOpacity, initial * 0.75f, 1.0e-4f);

    now += 200; // past the wrap: 300 ms after the start
    EXPECT_LT (now, 0x100u);
    // The counter now reads below 0x100; measured from the start this is 300 ms, so every record
    // has expired and nothing is left for the timer.
    grid.timerCallback();
    EXPECT_TRUE (grid.gridCells.fadeTrail.empty());
    EXPECT_TRUE (grid.divisionPitchSliders.fades.empty()) << "300 ms is the sliders' whole fade";
    EXPECT_FALSE (grid.isTimerRunning());
}

TEST_F (GridPaintingTest, NoFadeDurationDropsTheTrailAtOnce)
{
    grid.setCurrentDivision (3, true);
    grid.setCurrentDivision (4, true);
    ASSERT_FALSE (grid.gridCells.fadeTrail.empty());
    grid.gridCells.updatePlayheadFades(); // the embedded style has no fade duration
    EXPECT_TRUE (grid.gridCells.fadeTrail.empty());
}

TEST_F (GridPaintingTest, GlowsAreRenderedOncePerColourStateAndScale)
{
    grid.selectCell (2, 0);
    grid.selectCell (0, 8);
    grid.setCurrentDivision (0, true);
    render();
    // Three rows, each with a chosen and an unchosen glow, allow at most six renders.
    const auto firstRenders = grid.gridCells.glowRenderCount;
    EXPECT_GT (firstRenders, 0);
    EXPECT_LE (firstRenders, 6) << "at most one per row colour and chosen flag";

    // Moving the playhead through all 16 divisions is expected to reuse the cached glows.
    for (int d = 1; d < 16; ++d)
    {
        grid.setCurrentDivision (d, true);
        render();
    }
    EXPECT_LE (grid.gridCells.glowRenderCount, 6);
    const auto settled = grid.gridCells.glowRenderCount;

    // The processor writes division pitch parameters while the loop plays.
    auto* pitch = processor.parameterState.getParameter (getDivisionPitchParameterId (3));
    // A division pitch change repaints without a new glow render.
    pitch->setValueNotifyingHost (0.9f);
    render();
    EXPECT_EQ (grid.gridCells.glowRenderCount, settled);

    render (2.0f);
    EXPECT_GT (grid.gridCells.glowRenderCount, settled) << "a new display scale needs sharper pictures";
    EXPECT_FLOAT_EQ (grid.gridCells.glowCacheScale, 2.0f);
}

TEST_F (GridPaintingTest, TheCellsPictureFollowsThePatternTheColoursAndThePlayhead)
{
    auto& cells = grid.gridCells;
    const auto cellPixel = [&] (int row, int column)
    {
        const auto image = render();
        // A cell centre is the cells child's position plus (column + 0.5, row + 0.5) cell sizes.
        const auto centre = cells.getBounds().getPosition().toFloat()
                          + juce::Point<float> (((float) column + 0.5f) * cells.cellSize.x, ((float) row + 0.5f) * cells.cellSize.y);
        return image.getPixelAt (juce::roundToInt (centre.x), juce::roundToInt (centre.y));
    };
    ASSERT_GT (cells.numColumns, 3);

    const auto empty = cellPixel (0, 3);
    const auto made = cells.cellsPicture.renderCount;
    EXPECT_EQ (cellPixel (0, 3), empty);
    EXPECT_EQ (cells.cellsPicture.renderCount, made) << "an unchanged pattern is copied, not drawn";

    grid.selectCell (0, 3);
    const auto chosen = cellPixel (0, 3);
    EXPECT_NE (chosen, empty);

    // Bright and dark are both set to blue, so the chosen cell reads exactly blue whatever its
    // state.
    for (auto& colour : cells.rowColours)
        colour = { juce::Colours::blue, juce::Colours::blue };
    cells.repaint();
    EXPECT_EQ (cellPixel (0, 3), juce::Colours::blue);

    // While the playhead glows the cells are drawn with it; stopped, the picture comes back.
    grid.setCurrentDivision (3, true);
    const auto playing = cellPixel (0, 3);
    EXPECT_NE (playing, juce::Colours::blue);
    // -1 with playing false stops the playhead; the trail is cleared so no fade remains over the
    // cell.
    grid.setCurrentDivision (-1, false);
    cells.fadeTrail.clear();
    EXPECT_EQ (cellPixel (0, 3), juce::Colours::blue);
}
