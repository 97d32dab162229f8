/*
 * Lays out the grid's child components and draws what surrounds the cells: clave group lines, beat
 * and bar ticks, accent and tie indicators and the cursor. Over the children it draws the clave
 * prompt, the outlines of groups still lacking a chord, and the phrase markers. Every style number
 * is read through number or integer, which turn missing or non-finite properties into 0 and keep
 * integers within plus or minus one million. metricsOf gathers the sizes that resized and
 * getAccentIndicatorBounds both use, so the accent buttons and indicators share one row. Column
 * positions start from a left edge that centres numColumns times cellWidth in the component's
 * width.
 */
#include "gui/grid/GridComponent.h"

#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/grid/GridOperations.h"
#include "gui/grid/PhraseModeReader.h"
#include "music/Identifiers.h"
#include "music/StyleIdentifiers.h"

#include <cmath>

// Layout and painting of the grid itself; the cells and the playhead are the cells child's.
// Painting reads the pattern texts as padded copies and never writes either tree.

namespace
{
float number (const juce::ValueTree& section, const juce::Identifier& key)
{
    // A missing property reads as 0.0. NaN or infinite values also become 0, so no layout
    // coordinate turns non-finite.
    const auto value = (double) section.getProperty (key, 0.0);
    return std::isfinite (value) ? (float) value : 0.0f;
}

int integer (const juce::ValueTree& section, const juce::Identifier& key)
{
    // The value is clamped before rounding, so a huge style value cannot overflow the int
    // conversion.
    return juce::roundToInt (juce::jlimit (-1.0e6f, 1.0e6f, number (section, key)));
}

// Everything the layout and the indicator bounds share.
struct Metrics
{
    // b holds buttonSize, m the vertical button margin, a the accent row height, h6 the height of
    // six rows, and rowHeight the rounded cell height.
    int b, m, a, h6, rowHeight;
};

Metrics metricsOf (const juce::ValueTree& gridStyle, float cellHeight)
{
    const auto t = number (gridStyle, IDs::accentIndicatorThickness);
    const auto s = number (gridStyle, IDs::accentIndicatorSpacing);
    const auto rowHeight = juce::roundToInt (cellHeight);
    // a is two indicator thicknesses plus the spacing plus 2 px, truncated: thickness 3 and
    // spacing 4 give 12. h6 always counts six rows whatever numRows is, so the band reserved for
    // rows keeps its height.
    return { integer (gridStyle, IDs::buttonSize), integer (gridStyle, IDs::buttonVerticalMargin), (int) (t + s + 2.0f + t),
             6 * rowHeight, rowHeight };
}
} // namespace

juce::Rectangle<float> GridComponent::getCellBounds (int row, int column) const
{
    // For example, width 400 with 12 columns of 30 gives a left edge of 20. The vertical position
    // starts at gridTop, which resized sets.
    const auto gridLeft = ((float) getWidth() - (float) numColumns * cellWidth) * 0.5f;
    return { gridLeft + (float) column * cellWidth, gridTop + (float) row * cellHeight, cellWidth, cellHeight };
}

juce::Rectangle<float> GridComponent::getAccentIndicatorBounds (int column) const
{
    const auto k = metricsOf (gridStyle, cellHeight);
    const auto g = number (gridStyle, IDs::accentIndicatorGap);
    const auto s = number (gridStyle, IDs::accentIndicatorSpacing);
    const auto o = integer (gridStyle, IDs::accentRowYOffset);
    const auto gridLeft = ((float) getWidth() - (float) numColumns * cellWidth) * 0.5f;
    // This is the same row the accent buttons use in resized. It lies below the six-row band and
    // two button-and-margin heights, with the spare height after the accent row halved by integer
    // division. It is then moved down by the spacing and the style's y offset.
    const auto y = s + (float) (o + k.h6 + 2 * k.m + 2 * k.b + (getHeight() - k.a - k.h6 - 2 * k.m - 2 * k.b) / 2);
    // The gap is split evenly between the two sides, so neighbouring indicators stay g apart and
    // each stays inside its column.
    return { gridLeft + (float) column * cellWidth + g * 0.5f, y, cellWidth - g, number (gridStyle, IDs::accentIndicatorThickness) };
}

int GridComponent::getBeatsPerBar() const
{
    auto& shared = processor.getSharedState();
    return gridops::beatsPerBar (shared.getNumDivisions(), divisionsPerBeat, shared.getClave());
}

void GridComponent::resized()
{
    const auto k = metricsOf (gridStyle, cellHeight);
    const auto hm = integer (gridStyle, IDs::buttonHorizontalMargin);
    const auto s = number (gridStyle, IDs::accentIndicatorSpacing);
    const auto o = integer (gridStyle, IDs::accentRowYOffset);
    const auto rowsHeight = numRows * k.rowHeight;
    // Centres the block made of the six-row band, the accent row and two button-and-margin pairs,
    // starting below the top pair. Example: height 300, b 20, m 5, h6 180, a 12 gives 25 + (300 -
    // 180 - 12 - 50) / 2 = 54.
    const auto areaTop = (k.b + k.m) + (getHeight() - k.h6 - k.a - 2 * (k.b + k.m)) / 2;
    // Fewer than six rows are centred inside the six-row band: 4 rows of 30 with areaTop 54 give
    // gridTop = 54 + (180 - 120) / 2 = 84.
    gridTop = (float) (areaTop + (k.h6 - rowsHeight) / 2);

    // Without divisions nothing below is shown, but the cells child and the pitch sliders still
    // take the count: they must not go on drawing the cells of the last length.
    const auto gridLeftInt = juce::roundToInt (((float) getWidth() - (float) numColumns * cellWidth) * 0.5f);
    const auto gridWidth = juce::roundToInt ((float) numColumns * cellWidth);
    const auto top = juce::roundToInt (gridTop);
    const auto b = k.b;

    // Left and right buttons sit hm outside the grid, centred on the rows. Up and down sit
    // arrowMargin above and below the rows, centred on the grid's width.
    leftButton.setBounds (gridLeftInt - b - hm, top + (rowsHeight - b) / 2, b, b);
    rightButton.setBounds (gridLeftInt + gridWidth + hm, top + (rowsHeight - b) / 2, b, b);
    const auto arrowX = gridLeftInt + gridWidth / 2 - b / 2;
    const auto arrowMargin = integer (gridStyle, IDs::arrowGridMargin);
    upButton.setBounds (arrowX, top - b - arrowMargin, b, b);
    downButton.setBounds (arrowX, top + rowsHeight + arrowMargin, b, b);

    const auto labelWidth = integer (gridStyle, IDs::gridLabelWidth) + 2 * integer (gridStyle, IDs::gridLabelMargin);
    // The labels are placed against the component's right edge, less the right margin, and each
    // one lines up with a cell row.
    const auto labelX = getWidth() - labelWidth - integer (gridStyle, IDs::gridLabelRightMargin);
    for (size_t i = 0; i < rowLabels.size(); ++i)
        if (rowLabels[i] != nullptr)
            rowLabels[i]->setBounds (labelX, top + (int) i * k.rowHeight, labelWidth, k.rowHeight);

    const auto ab = integer (gridStyle, IDs::accentButtonSize);
    const auto ag = integer (gridStyle, IDs::accentButtonGap);
    // Same y as getAccentIndicatorBounds, truncated to int and then shifted by
    // accentButtonYOffset.
    const auto y = (int) (s + (float) (o + k.h6 + 2 * (b + k.m) + (getHeight() - k.a - k.h6 - 2 * (b + k.m)) / 2))
                 + integer (gridStyle, IDs::accentButtonYOffset);
    // The three accent buttons are packed right to left from the labels' right edge, ag apart.
    accentClearButton.setBounds (labelX + labelWidth - ab, y, ab, ab);
    accentDownbeatsButton.setBounds (labelX + labelWidth - 2 * ab - ag, y, ab, ab);
    accentClaveButton.setBounds (labelX + labelWidth - 3 * ab - 2 * ag, y, ab, ab);
    // (b - ab) / 2 centres an accent-sized button on the grid-arrow column: b 20 and ab 14 add 3
    // to the style's x offset.
    const auto rx = integer (gridStyle, IDs::accentRotateXOffset) + (b - ab) / 2;
    const auto ry = integer (gridStyle, IDs::accentRotateYOffset);
    accentRotateLeftButton.setBounds (leftButton.getX() + rx, y + ry, ab, ab);
    accentRotateRightButton.setBounds (rightButton.getX() + rx, y + ry, ab, ab);

    // A new row or column count empties the glow cache and repaints. A new cell size alone also
    // empties it, so an ordinary layout keeps the cache.
    if (gridCells.numRows != numRows || gridCells.numColumns != numColumns)
    {
        gridCells.numRows = numRows;
        gridCells.numColumns = numColumns;
        gridCells.emptyGlowCache();
        gridCells.repaint();
    }
    if (gridCells.cellSize != juce::Point<float> (cellWidth, cellHeight))
        gridCells.emptyGlowCache();
    gridCells.cellSize = { cellWidth, cellHeight };
    // The child gets its own copies of the groups, displacement, cells and mutes on each layout
    // and draws from those, not from gridState.
    gridCells.claveGroups = claveGroups;
    gridCells.rhythmicDisplacement = gridState.rhythmicDisplacement;
    gridCells.cells = gridState.cells;
    gridCells.mutedColumns = gridState.mutedColumns;
    gridCells.repaint();
    gridCells.setBounds (gridLeftInt, top, gridWidth, rowsHeight);

    if (pitchSlidersVisible)
    {
        // The strip's own layout empties its glow pictures: only a new column geometry needs it,
        // not every layout of the grid (a tempo change while the loop plays lays it out too).
        auto& strip = divisionPitchSliders;
        // The strip has at most numSliders columns. With more divisions than that, the extra
        // divisions get no slider.
        const auto count = juce::jmin (numColumns, DivisionPitchSliders::numSliders);
        const auto newColumns = strip.columnWidth != cellWidth || strip.numDivisions != count;
        strip.columnWidth = cellWidth;
        strip.numDivisions = count;
        const auto height = integer (gridStyle, IDs::pitchSliderHeight);
        const juce::Rectangle<int> bounds (gridLeftInt, areaTop + (k.h6 - height) / 2, gridWidth, height);
        // JUCE's setBounds calls resized only when the size changes. When only the column geometry
        // changed at the same size, resized is called by hand, so the strip lays out exactly once
        // either way.
        const auto resizedBySetBounds = bounds.getWidth() != strip.getWidth() || bounds.getHeight() != strip.getHeight();
        strip.setBounds (bounds);
        if (newColumns && ! resizedBySetBounds)
            strip.resized();
    }
}

void GridComponent::paint (juce::Graphics& g)
{
    const auto section = style != nullptr ? style->tree.getChildWithName (IDs::GridComponent) : juce::ValueTree();
    // Without columns, rows, colours or the style section nothing is drawn, not even the cursor.
    if (numColumns == 0 || numRows == 0 || gridColours == nullptr || ! section.isValid())
        return;

    const auto gridLeft = ((float) getWidth() - (float) numColumns * cellWidth) * 0.5f;
    const auto rowsHeight = (float) numRows * cellHeight;
    const auto lineWidth = number (section, IDs::claveLineWidth);
    for (const auto& group : gridops::groupSpans (claveGroups, numColumns))
    {
        // The group's start column is offset by the displacement and wrapped into the column
        // count. The gradient fades from black to transparent across lineWidth, giving each line a
        // soft right edge.
        const auto x = gridLeft + (float) gridops::wrap ((long long) group.start - gridState.rhythmicDisplacement, numColumns) * cellWidth;
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, x, gridTop, juce::Colours::transparentBlack, x + lineWidth, gridTop, false));
        g.fillRect (juce::Rectangle<float> (x, gridTop, lineWidth, rowsHeight));
    }

    if (divisionsPerBeat > 0)
    {
        const auto bpb = getBeatsPerBar();
        const auto barColour = Style::getStateColour (parameters(), "barTickColour");
        const auto beatColour = barColour.darker (number (coloursStyle, IDs::beatTickDarkerAmount));
        const auto tick = number (section, IDs::tickHeight);
        const auto barTick = tick * number (section, IDs::barTickMultiplier);
        const auto w = number (section, IDs::beatLineThickness);
        // With the pitch sliders shown, the ticks frame the slider strip instead of the rows.
        const auto top = pitchSlidersVisible ? (float) divisionPitchSliders.getY() : gridTop;
        const auto bottom = pitchSlidersVisible ? (float) divisionPitchSliders.getBottom() : gridTop + rowsHeight;
        // j steps one beat at a time and n counts beats, and n % bpb == 0 marks a bar. For
        // example, 4 divisions per beat, 4 beats per bar and 16 columns draw a bar tick at column
        // 0 and beat ticks at 4, 8 and 12. With bpb below 1 every tick is a beat tick.
        for (int j = 0, n = 0; j < numColumns; j += divisionsPerBeat, ++n)
        {
            const auto bar = bpb >= 1 && n % bpb == 0;
            const auto height = bar ? barTick : tick;
            const auto x = gridLeft + (float) j * cellWidth;
            g.setColour (bar ? barColour : beatColour);
            g.fillRect (juce::Rectangle<float> (x, top - height, w, height));
            g.fillRect (juce::Rectangle<float> (x, bottom, w, height));
        }
    }

    if (! isMelodyOutput())
    {
        // The indicators share everything but their x: the style is read once, not per column.
        const auto firstIndicator = getAccentIndicatorBounds (0);
        const auto gap = number (gridStyle, IDs::accentIndicatorGap);
        const auto indicatorAt = [&] (int column)
        {
            return firstIndicator.withX (gridLeft + (float) column * cellWidth + gap * 0.5f);
        };
        const auto accents = shownPattern (IDs::accentPattern);
        const auto on = Style::getStateColour (parameters(), "accentIndicatorOn");
        const auto off = Style::getStateColour (parameters(), "accentIndicatorOff");
        // Bounded by both the text and the column count, so neither a short nor a long text is
        // indexed past its end or past the grid.
        for (int j = 0; j < numColumns && j < accents.length(); ++j)
        {
            g.setColour (accents[j] == '1' ? on : off);
            g.fillRect (indicatorAt (j));
        }

        const auto ties = shownPattern (IDs::tiePattern);
        const auto th = number (section, IDs::accentIndicatorThickness);
        const auto count = juce::jmin (numColumns, ties.length());
        g.setColour (Style::getStateColour (parameters(), "tieIndicatorOff"));
        // Unset ties are drawn first in the off colour, each a bar 2 px below its accent
        // indicator. Set ties are drawn afterwards in the on colour.
        for (int j = 0; j < count; ++j)
            if (ties[j] != '1')
            {
                const auto a = indicatorAt (j);
                g.fillRect (juce::Rectangle<float> (a.getX(), a.getBottom() + 2.0f, a.getWidth(), th));
            }
        g.setColour (Style::getStateColour (parameters(), "tieIndicatorOn"));
        for (int k = 0; k < count; ++k)
        {
            if (ties[k] != '1')
                continue;
            const auto a = indicatorAt (k);
            // A set tie stretches to the right edge of the next indicator, bridging the gap
            // between the two columns.
            if (k + 1 < numColumns)
            {
                const auto next = indicatorAt (k + 1);
                g.fillRect (juce::Rectangle<float> (a.getX(), a.getBottom() + 2.0f, next.getRight() - a.getX(), th));
            }
            else
            {
                // A tie on the last column has no next indicator, so it is drawn under the last
                // column and again under column 0.
                g.fillRect (juce::Rectangle<float> (a.getX(), a.getBottom() + 2.0f, a.getWidth(), th));
                const auto first = indicatorAt (0);
                g.fillRect (juce::Rectangle<float> (first.getX(), first.getBottom() + 2.0f, first.getWidth(), th));
            }
        }
    }

    if (cursorVisible && cursorRow >= 0 && cursorRow < numRows && cursorColumn >= 0 && cursorColumn < numColumns)
    {
        const auto cell = getCellBounds (cursorRow, cursorColumn);
        const auto r = number (section, IDs::cornerSize);
        const auto colour = Style::getStateColour (parameters(), "activeCellBorderColour");
        g.setColour (colour.withAlpha ((juce::uint8) 0x99));
        // The border is inset 1 px and the fill 2 px. jmax keeps the sizes from going negative
        // when a cell is narrower than the inset.
        g.drawRoundedRectangle (cell.getX() + 1.0f, cell.getY() + 1.0f, juce::jmax (cell.getWidth() - 2.0f, 0.0f),
                                juce::jmax (cell.getHeight() - 2.0f, 0.0f), r, 2.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 0x4C));
        g.fillRoundedRectangle (cell.getX() + 2.0f, cell.getY() + 2.0f, juce::jmax (cell.getWidth() - 4.0f, 0.0f),
                                juce::jmax (cell.getHeight() - 4.0f, 0.0f), r);
    }
}

void GridComponent::paintOverChildren (juce::Graphics& g)
{
    if (numColumns == 0 || numRows == 0 || style == nullptr)
        return;
    const auto gridLeft = ((float) getWidth() - (float) numColumns * cellWidth) * 0.5f;
    const auto rowsHeight = (float) numRows * cellHeight;

    const auto section = style->tree.getChildWithName (IDs::GridComponent);
    // With no clave groups the prompt is shown, and the outlines of missing chords are not drawn.
    if (claveGroups.empty())
    {
        const juce::String caption ("Please select Clave");
        const auto font = fonts->bold17Font.withHeight (number (style->tree, IDs::largeLabelFontHeight));
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, caption, 0.0f, 0.0f);
        // The width is measured from the glyphs, so the dark backing fits the caption exactly.
        const auto width = (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
        const auto height = (int) std::ceil (font.getHeight());
        const juce::Point<int> centre (getWidth() / 2, juce::roundToInt (gridTop) + juce::jmax (juce::roundToInt (rowsHeight), 0) / 2);
        const auto area = juce::Rectangle<int> (width, height).withCentre (centre);
        // White over the bright cells of chosen chords reads poorly: a dark backing keeps it legible.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xB3));
        g.fillRoundedRectangle (area.toFloat().expanded (6.0f, 1.0f), number (section, IDs::cornerSize) + 2.0f);
        g.setFont (font);
        g.setColour (Style::getStateColour (parameters(), "requiredSelectionHighlightColour"));
        g.drawText (caption, area, juce::Justification::centred, false);
    }
    else if (highlightRequiredSelection)
    {
        const auto corner = number (section, IDs::cornerSize);
        const auto thickness = number (section, IDs::outlineThickness);
        const auto h = juce::jmax (rowsHeight - 2.0f, 0.0f);
        g.setColour (Style::getStateColour (parameters(), "requiredSelectionHighlightColour"));
        for (const auto& group : gridops::groupSpans (claveGroups, numColumns))
        {
            // Only groups of at least one column with no chord get an outline. The length is
            // tested before groupHasChord is called.
            if (group.length >= 1 && gridops::groupHasChord (gridState.cells, numRows, group))
                continue;
            if (group.length < 1)
                continue;
            const auto dc = gridops::wrap ((long long) group.start - gridState.rhythmicDisplacement, numColumns);
            const auto outline = [&] (int fromColumn, int columns)
            {
                g.drawRoundedRectangle (gridLeft + (float) fromColumn * cellWidth + 2.0f, gridTop + 1.0f,
                                        juce::jmax ((float) columns * cellWidth - 2.0f, 0.0f), h, corner, thickness);
            };
            // A group that runs past the last column after displacement is drawn as two outlines.
            // For example, dc 14 and length 4 on 16 columns outline columns 14–15 and 0–1.
            if (dc + group.length > numColumns)
            {
                outline (dc, numColumns - dc);
                outline (0, group.length - (numColumns - dc));
            }
            else
            {
                outline (dc, group.length);
            }
        }
    }

    // The phrase markers below exist only for melody output.
    if (! isMelodyOutput())
        return;
    const auto* mode = currentPhraseMode (parameters());
    if (mode == nullptr)
        return;
    const auto marker = juce::Colours::white.withAlpha ((juce::uint8) 0x66);
    if (mode->fixEnding)
    {
        const auto e = gridops::wrap (gridState.fixedEndingPosition, numColumns);
        // The columns after the fixed ending are dimmed: ending 11 on 16 columns dims columns 12
        // to 15. An ending on the last column leaves from equal to to, so nothing is dimmed.
        const auto from = gridLeft + (float) (e + 1) * cellWidth, to = gridLeft + (float) numColumns * cellWidth;
        if (from < to)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
            g.fillRect (juce::Rectangle<float> (from, gridTop, to - from, rowsHeight));
        }
        g.setColour (marker);
        // The ending marker covers the right half of its cell, while the beginning marker below
        // covers the left half.
        g.fillRect (juce::Rectangle<float> (gridLeft + (float) e * cellWidth + cellWidth * 0.5f, gridTop, cellWidth * 0.5f, rowsHeight));
    }
    if (mode->fixBeginning)
    {
        const auto bx = gridLeft + (float) gridops::wrap (gridState.fixedBeginningPosition, numColumns) * cellWidth;
        // The columns before the fixed beginning are dimmed, more lightly than those after the
        // ending. A beginning at column 0 dims nothing.
        if (gridLeft < bx)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
            g.fillRect (juce::Rectangle<float> (gridLeft, gridTop, bx - gridLeft, rowsHeight));
        }
        g.setColour (marker);
        g.fillRect (juce::Rectangle<float> (bx, gridTop, cellWidth * 0.5f, rowsHeight));
    }
}
