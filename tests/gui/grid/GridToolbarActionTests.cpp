/*
 * End-to-end tests that open the editor on a processor prepared by applyGridTestSetting. They
 * click the grid's own buttons, cells and indicators and the toolbar's mute, edit and view
 * buttons, then compare the stored property texts with what the grid draws. The fixture waits
 * until the grid shows 16 columns, 3 rows and 6 clave groups. storeCells writes cell rows and a
 * displacement from outside and waits for the grid to take them up. Drawn takes one snapshot and
 * classifies each pixel by the nearer of two style colours, so a drawn row or indicator strip
 * becomes a '0'/'1' text comparable with the stored texts.
 */
#include "GridFixture.h"

#include "gui/grid/GridOperations.h"
#include "gui/main/MainComponent.h"
#include "support/OpenEditorTest.h"

using namespace editortest;

// The grid's own buttons and the toolbar's mode and view buttons, clicked on the live editor as a
// musician clicks them; each test reads back what was stored and what the grid draws.

namespace
{
// Sixteen '0' characters: an all-clear accent, tie or mute text for the 16 divisions.
const juce::String none = "0000000000000000";

// The nearer of two colours, by the sum of the channel differences.
bool nearer (juce::Colour pixel, juce::Colour a, juce::Colour b)
{
    // Red, green and blue differences are summed and alpha is ignored; on an equal distance the
    // pixel counts as b.
    const auto distance = [pixel] (juce::Colour c)
    {
        return std::abs (pixel.getRed() - c.getRed()) + std::abs (pixel.getGreen() - c.getGreen())
             + std::abs (pixel.getBlue() - c.getBlue());
    };
    return distance (a) < distance (b);
}

// Marks per display column, "1" set: the form the pattern texts are stored in.
juce::String marksText (const std::function<bool (int)>& marked, int count)
{
    juce::String text;
    for (int c = 0; c < count; ++c)
        text << (marked (c) ? "1" : "0");
    return text;
}

class GridButtonTest : public OpenEditorTest
{
protected:
    GridButtonTest()
    {
        applyGridTestSetting (processor);
        // The grid takes the setting up only once the message loop runs, so the constructor pumps
        // until it shows.
        EXPECT_TRUE (pumpUntil ([this] { return grid().numColumns == 16 && grid().numRows == 3 && grid().claveGroups.size() == 6; }));
    }

    MainComponent& main() { return *editor->getMainComponent(); }
    GridContainerComponent& container() { return main().gridContainer; }
    GridComponent& grid() { return container().grid; }
    GridToolbarComponent& toolbar() { return container().toolbar; }
    juce::ValueTree& tree() { return processor.parameterState.state; }
    SharedState& shared() { return processor.getSharedState(); }
    juce::String text (const juce::Identifier& key) { return tree().getProperty (key).toString(); }
    // The cell rows are stored as one text in the shared state, with rows separated by commas.
    juce::String cells() { return shared().state.getProperty (IDs::cellStates).toString(); }

    // One of the grid's own buttons, by its component name.
    juce::Button& gridButton (const juce::String& name)
    {
        for (auto* child : grid().getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getName() == name)
                return *button;
        // For a missing name the failure is recorded and leftButton is returned, so callers still
        // get a valid reference.
        ADD_FAILURE() << "no grid button " << name;
        return grid().leftButton;
    }

    juce::Point<float> cell (int row, int column)
    {
        const auto size = grid().gridCells.cellSize;
        // Centre of a cell in the cells child's own coordinates; add the child's position for grid
        // coordinates.
        return { ((float) column + 0.5f) * size.x, ((float) row + 0.5f) * size.y };
    }

    // A state written from outside (a preset, the host) that the grid has taken up.
    void storeCells (const juce::String& rows, int displacement = 0)
    {
        shared().state.setProperty (IDs::cellStates, rows, nullptr);
        shared().setRhythmicDisplacement (displacement);
        // Waits until both the grid's cells and its displacement equal the shared state's.
        ASSERT_TRUE (pumpUntil ([&] { return gridShowsStoredCells(); }));
    }

    // The stored rows, each as 16 flags: a row without a chord may be stored as an empty text.
    juce::StringArray storedRows()
    {
        juce::StringArray rows;
        rows.addTokens (cells(), ",", {});
        // Padding to three rows and to 16 flags per row lets comparisons ignore how short the
        // stored texts are.
        while (rows.size() < 3)
            rows.add ({});
        for (auto& row : rows)
            row = gridops::patternOfLength (row, 16);
        return rows;
    }

    bool gridShowsStoredCells()
    {
        return grid().gridState.cells == shared().getCellStates()
            && grid().gridState.rhythmicDisplacement == shared().getRhythmicDisplacement();
    }

    // What the grid draws, read back from its pixels.
    struct Drawn
    {
        GridButtonTest& test;
        juce::Image image;

        juce::Colour at (juce::Point<float> point) const
        {
            // Coordinates are rounded to the nearest pixel; the snapshot is taken at scale 1, so
            // they match the grid's own.
            return image.getPixelAt (juce::roundToInt (point.x), juce::roundToInt (point.y));
        }

        // The accent indicator of a column in the accent colour rather than the unset one.
        bool accentLit (int column) const
        {
            auto& state = test.processor.parameterState;
            return nearer (at (test.grid().getAccentIndicatorBounds (column).getCentre()),
                           Style::getStateColour (state, "accentIndicatorOn"), Style::getStateColour (state, "accentIndicatorOff"));
        }

        // The tie bar under a column's indicator is lit where that column or the one before
        // (round the cycle) is tied: a tie reaches into the next division.
        bool tieBarLit (int column) const
        {
            auto& state = test.processor.parameterState;
            const auto a = test.grid().getAccentIndicatorBounds (column);
            // Sampled below the indicator, at 2 pixels past its bottom plus half its height.
            return nearer (at ({ a.getCentreX(), a.getBottom() + 2.0f + a.getHeight() * 0.5f }),
                           Style::getStateColour (state, "tieIndicatorOn"), Style::getStateColour (state, "tieIndicatorOff"));
        }

        // A cell in its row's bright colour rather than the dark one (only for unmuted columns).
        bool cellLit (int row, int column) const
        {
            auto& cellsChild = test.grid().gridCells;
            // The row index wraps by the number of row colours.
            const auto& colours = cellsChild.rowColours[(size_t) row % cellsChild.rowColours.size()];
            const auto centre = test.cell (row, column) + cellsChild.getPosition().toFloat();
            return nearer (at (centre), colours.bright, colours.dark);
        }

        bool cellGrey (int row, int column) const
        {
            auto& cellsChild = test.grid().gridCells;
            const auto p = at (test.cell (row, column) + cellsChild.getPosition().toFloat());
            // Equal red, green and blue counts as grey, which is how muted columns are expected to
            // draw.
            return p.getRed() == p.getGreen() && p.getGreen() == p.getBlue();
        }

        juce::String accents() const { return marksText ([this] (int c) { return accentLit (c); }, 16); }
        juce::String tieBars() const { return marksText ([this] (int c) { return tieBarLit (c); }, 16); }
        // One row of cells as drawn, by display column.
        juce::String row (int r) const { return marksText ([this, r] (int c) { return cellLit (r, c); }, 16); }
    };

    Drawn drawn() { return { *this, grid().createComponentSnapshot (grid().getLocalBounds(), true, 1.0f) }; }

    // The tie bars a stored tie text should light.
    static juce::String expectedTieBars (const juce::String& ties)
    {
        const auto n = ties.length();
        // Column c lights if c or c - 1 (wrapping from 0 to n - 1) is tied, so ties 0100… give
        // bars at columns 1 and 2. n comes from the text, so callers pad it to 16 first.
        return marksText ([&] (int c) { return ties[c] == '1' || ties[(c + n - 1) % n] == '1'; }, n);
    }

    // A stored row as the grid should show it: display column c shows stored position c + displacement.
    static juce::String displayedRow (const juce::String& storedRow, int displacement)
    {
        // Display column c shows stored position wrap(c + displacement, 16): with displacement 5,
        // column 0 shows position 5 and column 11 shows position 0.
        return marksText ([&] (int c) { return storedRow[gridops::wrap ((long long) c + displacement, 16)] == '1'; }, 16);
    }
};
} // namespace

TEST_F (GridButtonTest, AccentButtonsStoreTheirPatternMoveTiesOnlyWhenRotatingAndTheRowShowsIt)
{
    // Clave (332)x2 over 16 divisions: groups start at 0, 3, 6, 8, 11, 14; four divisions a beat.
    struct Case
    {
        const char* name;
        const char* button;
        int displacement;
        const char *accentsBefore, *tiesBefore;
        const char *accents, *ties;
    };
    // Groups start at 0, 3, 6, 8, 11 and 14. Under displacement 1 the prefill therefore lights the
    // columns whose next position starts a group: 2, 5, 7, 10, 13 and 15. The rotate cases move
    // the first character of both texts to the end (left) or the last to the front (right). Short
    // texts are first padded to 16 with '0', so '001' rotated right becomes 0001 followed by
    // zeros.
    const Case cases[] = {
        { "clave prefill replaces the accents", "accentClave", 0,
          "0110000000000001", "0100000000000010", "1001001010010010", "0100000000000010" },
        { "clave prefill follows the shifted pattern", "accentClave", 1,
          "0000000000000000", "0000000000000000", "0010010100100101", "0000000000000000" },
        { "clave prefill on a short stored text", "accentClave", 0,
          "1", "", "1001001010010010", "" },
        { "every-beat prefill ignores the shift", "accentDownbeats", 3,
          "0110000000000001", "0100000000000010", "1000100010001000", "0100000000000010" },
        { "clear", "accentClear", 0,
          "1001001010010010", "1100000000000001", none.toRawUTF8(), "1100000000000001" },
        { "rotate left moves accents and ties", "accentRotateLeft", 0,
          "1100000000000010", "0100000000000011", "1000000000000101", "1000000000000110" },
        { "rotate right moves accents and ties", "accentRotateRight", 0,
          "1100000000000010", "0100000000000011", "0110000000000001", "1010000000000001" },
        { "rotate left pads a short tie text first", "accentRotateLeft", 0,
          "0100000000000000", "01", "1000000000000000", "1000000000000000" },
        { "rotate right pads a short accent text first", "accentRotateRight", 0,
          "001", "0000000000000001", "0001000000000000", "1000000000000000" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Empty cell rows with the case's displacement, so only the shift can affect the prefill.
        storeCells ("", c.displacement);
        tree().setProperty (IDs::accentPattern, c.accentsBefore, nullptr);
        tree().setProperty (IDs::tiePattern, c.tiesBefore, nullptr);
        auto& button = gridButton (c.button);
        ASSERT_TRUE (button.isVisible());

        click (button);
        EXPECT_EQ (text (IDs::accentPattern), c.accents);
        EXPECT_EQ (text (IDs::tiePattern), c.ties);
        // The mutes stay all clear: the accent buttons touch only accents and ties.
        EXPECT_EQ (text (IDs::mutedColumns), none);
        EXPECT_EQ (shared().getRhythmicDisplacement(), c.displacement) << "the buttons never move the chords";

        const auto picture = drawn();
        EXPECT_EQ (picture.accents(), juce::String (c.accents));
        // The stored tie text may be short, so it is padded to 16 before the expected bars are
        // derived.
        EXPECT_EQ (picture.tieBars(), expectedTieBars (gridops::patternOfLength (c.ties, 16)));
    }
}

TEST_F (GridButtonTest, UpAndDownMoveEveryChordToTheNextRowAndTheGridDrawsTheStoredRows)
{
    // Three rows; the top row shows the last chord. Stored rows, not display columns.
    const auto a = juce::String ("1110000000000000"), b = juce::String ("0001110000000000"), c = juce::String ("0000001111111111");
    const auto empty = none;
    struct Case
    {
        const char* name;
        const char* button;
        juce::String before;
        int displacement;
        juce::String after;
    };
    const Case cases[] = {
        { "up: (A, B, C) to (B, C, A)", "upButton", a + "," + b + "," + c, 0, b + "," + c + "," + a },
        { "down: (A, B, C) to (C, A, B)", "downButton", a + "," + b + "," + c, 0, c + "," + a + "," + b },
        { "up under a shift keeps the shift", "upButton", a + "," + b + "," + c, 5, b + "," + c + "," + a },
        { "up: a single stored row wraps to the bottom", "upButton", a, 0, empty + "," + empty + "," + a },
        { "down: a single stored row moves to the middle", "downButton", a, 0, empty + "," + a + "," + empty },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        storeCells (k.before, k.displacement);
        // Accents, ties and a mute on column 2 are set so the test can check that moving rows
        // leaves them alone.
        tree().setProperty (IDs::accentPattern, "1000000000000001", nullptr);
        tree().setProperty (IDs::tiePattern, "0100000000000000", nullptr);
        tree().setProperty (IDs::mutedColumns, "0010000000000000", nullptr);
        auto& button = gridButton (k.button);
        ASSERT_TRUE (button.isVisible());

        click (button);
        // The rows reach the shared state and the grid only after the message loop runs, hence the
        // pump.
        ASSERT_TRUE (pumpUntil ([&] { return storedRows().joinIntoString (",") == k.after && gridShowsStoredCells(); }))
            << cells();
        EXPECT_EQ (shared().getRhythmicDisplacement(), k.displacement);
        EXPECT_EQ (text (IDs::accentPattern), "1000000000000001");
        EXPECT_EQ (text (IDs::tiePattern), "0100000000000000");
        EXPECT_EQ (text (IDs::mutedColumns), "0010000000000000");

        // Each row as drawn, by display column; the muted column 2 is drawn grey instead.
        const auto picture = drawn();
        const auto rows = juce::StringArray::fromTokens (k.after, ",", {});
        // Column 2 is muted and drawn grey, so its lit state is masked out on both sides of the
        // comparison.
        const auto blankMuted = [] (const juce::String& row) { return row.substring (0, 2) + "-" + row.substring (3); };
        for (int r = 0; r < 3; ++r)
        {
            SCOPED_TRACE (r);
            EXPECT_TRUE (picture.cellGrey (r, 2));
            // Drawn rows are the stored rows moved by the displacement, as displayedRow maps them.
            EXPECT_EQ (blankMuted (picture.row (r)), blankMuted (displayedRow (rows[r], k.displacement)));
        }
    }
}

TEST_F (GridButtonTest, MuteModeTurnsCellClicksIntoMutesAndSurvivesTheMelody)
{
    // Row 2 holds every position, so any chord change in edit mode would show in the cells text.
    storeCells ("0000000000000000,0000000000000000,1111111111111111");
    const auto allThird = cells();
    auto& cellsChild = grid().gridCells;
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* mutes;
        juce::String cells;
        bool muteOn;
    };
    // In mute mode a cell click toggles its column's mute whatever the row, so (2, 5) clears the
    // mute that (1, 5) set while the cells stay allThird. Back in edit mode, column 9 lies in the
    // group 8-10. That group moves to row 0 and is cleared from row 2, and the mutes remain.
    const Step steps[] = {
        { "Mute", [&] { click (toolbar().getButton ("mute")); }, "0000000000000000", allThird, true },
        { "click a cell", [&] { click (cellsChild, cell (1, 5)); }, "0000010000000000", allThird, true },
        { "click another row's cell", [&] { click (cellsChild, cell (0, 9)); }, "0000010001000000", allThird, true },
        { "click the first again", [&] { click (cellsChild, cell (2, 5)); }, "0000000001000000", allThird, true },
        { "to the melody and back", [&]
          {
              tree().setProperty (IDs::melodyOutput, true, nullptr);
              tree().setProperty (IDs::melodyOutput, false, nullptr);
          },
          "0000000001000000", allThird, true },
        { "the mode came back with the loop", [&] { click (cellsChild, cell (0, 0)); }, "1000000001000000", allThird, true },
        { "Edit", [&] { click (toolbar().getButton ("edit")); }, "1000000001000000", allThird, false },
        { "a cell chooses a chord again", [&] { click (cellsChild, cell (0, 9)); }, "1000000001000000",
          "0000000011100000,0000000000000000,1111111100011111", false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.act();
        // Waits until the mutes, the stored cells and the grid's own state all match the step.
        ASSERT_TRUE (pumpUntil ([&] { return text (IDs::mutedColumns) == step.mutes && cells() == step.cells && gridShowsStoredCells(); }))
            << text (IDs::mutedColumns) << " " << cells();
        EXPECT_EQ (toolbar().getButton ("mute").getToggleState(), step.muteOn);
        EXPECT_EQ (toolbar().getButton ("edit").getToggleState(), ! step.muteOn);
        EXPECT_EQ (grid().getEditMode(), step.muteOn ? GridComponent::muteMode : GridComponent::cellsMode);

        // Muted columns draw grey, the others in their row's colours.
        const auto picture = drawn();
        // Only row 0 is read; a muted column is expected grey and every other column not grey.
        for (int column = 0; column < 16; ++column)
            EXPECT_EQ (picture.cellGrey (0, column), step.mutes[column] == '1') << "column " << column;
    }
}

TEST_F (GridButtonTest, TheViewButtonsSwitchTheViewStoreItAndAReopenedEditorShowsIt)
{
    struct Step
    {
        const char* click;
        bool sliders;
    };
    // The repeated clicks check that clicking the view already shown keeps it.
    const Step steps[] = { { "pitchSliders", true }, { "pitchSliders", true }, { "grid", false }, { "grid", false },
                           { "pitchSliders", true }, { "grid", false } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.click) + (step.sliders ? " -> sliders" : " -> grid"));
        // A click on the view already shown changes nothing: the count shows that it landed.
        auto& button = toolbar().getButton (step.click);
        // ClickCount confirms the click reached the button even when the view does not change.
        editortest::ClickCount clicks (button);
        click (button);
        ASSERT_EQ (clicks.get(), 1);
        ASSERT_TRUE (pumpUntil ([&] { return grid().pitchSlidersVisible == step.sliders; }));

        const auto check = [&] (const char* when)
        {
            SCOPED_TRACE (when);
            // The view is stored in the parameter tree and the toolbar toggles mirror it; the edit
            // button, the cells and the up button hide while the sliders show.
            EXPECT_EQ ((bool) tree().getProperty (IDs::pitchSlidersVisibility), step.sliders);
            EXPECT_EQ (toolbar().getButton ("pitchSliders").getToggleState(), step.sliders);
            EXPECT_EQ (toolbar().getButton ("grid").getToggleState(), ! step.sliders);
            EXPECT_EQ (toolbar().getButton ("edit").isVisible(), ! step.sliders);
            EXPECT_EQ (grid().divisionPitchSliders.isVisible(), step.sliders);
            EXPECT_EQ (grid().gridCells.isVisible(), ! step.sliders);
            EXPECT_EQ (grid().upButton.isVisible(), ! step.sliders);
        };
        check ("after the click");

        // Another edit that writes the parameter tree (an accent from the indicator row) keeps the view.
        click (grid(), grid().getAccentIndicatorBounds (4).getCentre());
        // The click on column 4's accent indicator writes '1' at index 4; the text is reset
        // afterwards so each step starts from none.
        EXPECT_EQ (text (IDs::accentPattern)[4], (juce::juce_wchar) '1');
        tree().setProperty (IDs::accentPattern, none, nullptr);
        check ("after an accent click");
    }

    // A new editor opens on the stored view: the grid as left above, then the sliders.
    editor.close();
    const auto checkOpened = [] (OpenEditor& opened, bool sliders)
    {
        auto& reopened = opened->getMainComponent()->gridContainer;
        ASSERT_TRUE (pumpUntil ([&] { return reopened.grid.numColumns == 16; }));
        EXPECT_EQ (reopened.toolbar.getButton ("pitchSliders").getToggleState(), sliders);
        EXPECT_EQ (reopened.toolbar.getButton ("grid").getToggleState(), ! sliders);
        EXPECT_EQ (reopened.grid.pitchSlidersVisible, sliders);
        EXPECT_EQ (reopened.grid.gridCells.isVisible(), ! sliders);
        EXPECT_EQ (reopened.grid.divisionPitchSliders.isVisible(), sliders);
    };
    {
        SCOPED_TRACE ("reopened after the grid view");
        OpenEditor again { processor };
        checkOpened (again, false);
        // Switching to the sliders here stores the view that the next editor opens on.
        click (again->getMainComponent()->gridContainer.toolbar.getButton ("pitchSliders"));
        EXPECT_TRUE ((bool) tree().getProperty (IDs::pitchSlidersVisibility));
    }
    {
        SCOPED_TRACE ("reopened after the slider view");
        OpenEditor again { processor };
        checkOpened (again, true);
    }
}
