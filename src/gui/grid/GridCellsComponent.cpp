/*
 * Paints the rhythm grid's cells, clave group lines and playhead glows, and turns mouse presses
 * into the grid's edit callbacks. While nothing plays and no trail fades, paint copies a cached
 * picture of the whole pattern, remade only when the PictureState snapshot differs from the last
 * one. Otherwise paintCells draws just the columns the clip touches, glows included. Glows are
 * blurred images rendered once per row colour and chosen flag, and they are thrown away when the
 * physical pixel scale changes. addTrailFor starts fades when the playhead leaves a column;
 * updatePlayheadFades, called from the owner's timer, dims and drops those records and repaints
 * their columns.
 */
#include "gui/grid/GridCellsComponent.h"

#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/grid/CellGestures.h"
#include "gui/grid/GlowPlacement.h"
#include "gui/grid/GridOperations.h"
#include "music/Identifiers.h"
#include "music/StyleIdentifiers.h"
#include "platform/blur/DropShadow.h"

#include <cmath>
#include <set>

namespace
{
// How far, in logical pixels, a glow image reaches past its cell on each side. Repaint areas and
// the clip-to-column mapping widen by it so that glows spilling onto neighbours are redrawn.
constexpr int glowMargin = 8;

// Muted cells keep only the brightness of their colour.
juce::Colour mutedGrey (juce::Colour colour)
{
    // Rec. 601 luma weights, then 60% of that brightness: pure red (255, 0, 0) gives 0.299 × 0.6 ≈
    // 0.18, drawn as grey 46.
    const auto level = (0.299f * colour.getRed() + 0.587f * colour.getGreen() + 0.114f * colour.getBlue()) * 0.6f / 255.0f;
    if (level <= 0.0f)
        return juce::Colours::black;
    if (level >= 1.0f)
        return juce::Colours::white;
    const auto v = (juce::uint8) juce::roundToInt (level * 255.0f);
    return juce::Colour (v, v, v);
}

bool melodyOutput (const APVTS& state)
{
    return (bool) state.state.getProperty (IDs::melodyOutput, false);
}
} // namespace

GridCellsComponent::GridCellsComponent (APVTS& state)
    : parameterState (state), style (Style::getInstance()), gridColours (GridColours::getInstance()),
      coloursStyle (style->tree.getChildWithName (IDs::Colours))
{
    // One dark and bright pair per child of the colour tree, read once here. Rows then cycle
    // through the pairs by row modulo their count.
    for (int i = 0; i < gridColours->tree.getNumChildren(); ++i)
        rowColours.push_back ({ gridColours->getColour (i, IDs::dark), gridColours->getColour (i, IDs::bright) });
    setOpaque (false);
}

GridCellsComponent::~GridCellsComponent() = default;

float GridCellsComponent::colourNumber (const juce::Identifier& key) const
{
    const auto value = (double) coloursStyle.getProperty (key, 0.0);
    // A missing or non-finite style number is read as 0.
    return std::isfinite (value) ? (float) value : 0.0f;
}

bool GridCellsComponent::isCellChosenAt (int row, int column) const noexcept
{
    return gridops::isCellSet (cells, row, gridops::storedPosition (column, rhythmicDisplacement, numColumns));
}

juce::Rectangle<int> GridCellsComponent::columnArea (int column) const noexcept
{
    // Cells are drawn 1 pixel in from their slot, so the area starts there, less the glow margin.
    // With a cell width of 20, column 3 covers x 53 to 89, then rounds outward to whole pixels.
    const auto x = (float) column * cellSize.x + 1.0f - (float) glowMargin;
    return juce::Rectangle<float> (x, 0.0f, cellSize.x + 2.0f * (float) glowMargin, (float) getHeight()).getSmallestIntegerContainer();
}

void GridCellsComponent::repaintColumn (int column)
{
    if (column >= 0 && column < numColumns)
        repaint (columnArea (column));
}

void GridCellsComponent::emptyGlowCache()
{
    glowCache.clear();
    // A scale of 0 matches no real scale, so the next drawGlow records the actual scale afresh.
    glowCacheScale = 0.0f;
}

void GridCellsComponent::addTrailFor (int column)
{
    // Every row of the column starts at the same instant and at the live playhead opacities.
    // Whether each cell was chosen is captured now, so its fading glow keeps the colour it had
    // when the playhead left.
    const auto now = clock();
    const auto outer = colourNumber (IDs::currentPlayheadOuterOpacity);
    const auto led = colourNumber (IDs::currentPlayheadLedOpacity);
    for (int r = 0; r < numRows; ++r)
        fadeTrail.push_back ({ r, column, outer, led, outer, led, now, isCellChosenAt (r, column) });
}

bool GridCellsComponent::updatePlayheadFades()
{
    if (fadeTrail.empty())
        return false;

    const auto now = clock();
    // The fade length is used in whole milliseconds; zero or negative drops every record on this
    // tick.
    const auto duration = (double) juce::roundToInt (colourNumber (IDs::playheadFadeDurationMs));
    std::set<int> columns; // every column that fades or just stopped fading
    for (const auto& record : fadeTrail)
        columns.insert (record.column);
    fadeTrail.erase (std::remove_if (fadeTrail.begin(), fadeTrail.end(),
                                     [&] (FadeRecord& record)
                                     {
                                         // The unsigned subtraction survives the counter's wrap: a
                                         // start of 0xFFFFFFF0 and a now of 0x10 give 32 ms.
                                         const auto elapsed = (double) (juce::uint32) (now - record.startTime);
                                         if (duration <= 0.0 || elapsed >= duration)
                                             return true;
                                         const auto t = elapsed / duration;
                                         // An ease-out curve: at a quarter of the duration 94% of
                                         // the start opacity remains, at half 75%, and at 90% only
                                         // 19%.
                                         const auto f = (float) (1.0 - t * t);
                                         record.outerOpacity = record.initialOuterOpacity * f;
                                         record.ledOpacity = record.initialLedOpacity * f;
                                         return false;
                                     }),
                     fadeTrail.end());

    // A trail dropped at once must leave the screen too, or two divisions glow at full strength.
    for (const auto column : columns)
        repaintColumn (column);
    // The grid stops its timer once this and the sliders' update both return false.
    return ! fadeTrail.empty();
}

bool GridCellsComponent::cellAt (juce::Point<int> position, int& row, int& column) const noexcept
{
    // A zero or negative cell size yields no cell rather than a division by zero.
    if (cellSize.x <= 0.0f || cellSize.y <= 0.0f)
        return false;
    // floor, not truncation, so x = -5 with a width of 20 gives column -1 and fails the range
    // check instead of hitting column 0.
    column = (int) std::floor ((float) position.x / cellSize.x);
    row = (int) std::floor ((float) position.y / cellSize.y);
    return row >= 0 && row < numRows && column >= 0 && column < numColumns;
}

void GridCellsComponent::mouseMove (const juce::MouseEvent& e)
{
    int row = -1, column = -1;
    // Any position off the cells counts as row -1, which clears the hover.
    if (! cellAt (e.getPosition(), row, column))
        row = -1;
    // The callback fires only when the hovered row changes, not on every move.
    if (row != hoveredRow)
    {
        hoveredRow = row;
        if (onRowHovered)
            onRowHovered (row);
    }
}

void GridCellsComponent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow != -1)
    {
        hoveredRow = -1;
        if (onRowHovered)
            onRowHovered (-1);
    }
}

void GridCellsComponent::mouseDown (const juce::MouseEvent& e)
{
    int row = 0, column = 0;
    // While markers are edited, presses on cells do nothing here.
    if (markerEditing || numRows == 0 || numColumns == 0 || ! cellAt (e.getPosition(), row, column))
        return;

    const auto call = [column] (const std::function<void (int)>& f) { if (f) f (column); };
    const auto gesture = cellGestureFor (e.mods);
    if (gesture == CellGesture::tie)
        call (onTieToggled);
    else if (gesture == CellGesture::accent)
        call (onAccentToggled);
    else if (gesture == CellGesture::clearGroup)
        call (onGroupCleared);
    else if (gesture == CellGesture::mute || muteEditing)
    {
        if (! melodyOutput (parameterState))
            call (onMuteToggled);
    }
    else
    {
        isDragging = true;
        // The drag starts with the pressed cell already visited. mouseDrag then selects each cell
        // at most once per drag, so passing back over a cell does not select it again.
        visitedCells = { { row, column } };
        if (onCellSelected)
            onCellSelected (row, column);
    }
}

void GridCellsComponent::mouseDrag (const juce::MouseEvent& e)
{
    int row = 0, column = 0;
    if (! isDragging || ! cellAt (e.getPosition(), row, column))
        return;
    // insert's second member is true only for a cell not yet visited in this drag.
    if (visitedCells.insert ({ row, column }).second && onCellSelected)
        onCellSelected (row, column);
}

void GridCellsComponent::mouseUp (const juce::MouseEvent&)
{
    // The drag ends on any release, wherever the mouse is.
    isDragging = false;
    visitedCells.clear();
}

void GridCellsComponent::paint (juce::Graphics& g)
{
    // Without the style tree or colours there is nothing to size the cells by, so nothing is
    // painted.
    const auto gridStyle = style != nullptr ? style->tree.getChildWithName (IDs::GridComponent) : juce::ValueTree();
    if (numRows == 0 || numColumns == 0 || gridColours == nullptr || ! gridStyle.isValid())
        return;

    // Without a glow the cells are a picture of the pattern: made once per pattern, colours, size
    // and scale, copied at every later paint (a full repaint drew hundreds of rounded cells).
    // While glows show, the cells and glows are drawn in their order, the clip's columns only.
    if (! isPlaying && fadeTrail.empty())
    {
        // Everything the glow-free picture depends on. Playhead state is left out because this
        // path runs only while nothing plays or fades.
        PictureState state { cells, mutedColumns, claveGroups, rowColours, numRows, numColumns, rhythmicDisplacement, cellSize,
                             ! melodyOutput (parameterState), (float) gridStyle.getProperty (IDs::cornerSize, 0.0),
                             (float) gridStyle.getProperty (IDs::outlineThickness, 0.0), colourNumber (IDs::cellBorderDarkerAmount),
                             (float) gridStyle.getProperty (IDs::claveLineWidth, 0.0) };
        if (! (state == pictureState))
        {
            pictureState = std::move (state);
            // The generation handed to cellsPicture.draw changes only here, so an unchanged
            // pattern is drawn from the cache.
            ++pictureGeneration;
        }
        cellsPicture.draw (g, this, getLocalBounds(), pictureGeneration, false,
                           [this, &gridStyle] (juce::Graphics& picture) { paintCells (picture, gridStyle, 0, numColumns - 1); });
        return;
    }

    // Only the columns inside the clip: a playhead step repaints two of them.
    const auto cw = cellSize.x;
    const auto clip = g.getClipBounds();
    // The clip is widened by the 1-pixel inset and the glow margin so that glows from neighbouring
    // columns are drawn. A width floor of 1 avoids dividing by zero. With a width of 20 and a clip
    // from x 100 to 140, columns 4 to 8 are painted.
    const auto firstColumn = juce::jmax (0, (int) std::floor (((float) clip.getX() - 1.0f - (float) glowMargin) / juce::jmax (cw, 1.0f)));
    const auto lastColumn = juce::jmin (numColumns - 1, (int) std::ceil (((float) clip.getRight() + (float) glowMargin) / juce::jmax (cw, 1.0f)));
    paintCells (g, gridStyle, firstColumn, lastColumn);
}

bool GridCellsComponent::PictureState::operator== (const PictureState& other) const
{
    const auto sameColours = rowColours.size() == other.rowColours.size()
                          && std::equal (rowColours.begin(), rowColours.end(), other.rowColours.begin(),
                                         [] (const RowColour& a, const RowColour& b) { return a.dark == b.dark && a.bright == b.bright; });
    return sameColours && cells == other.cells && mutedColumns == other.mutedColumns && claveGroups == other.claveGroups
        && numRows == other.numRows && numColumns == other.numColumns && rhythmicDisplacement == other.rhythmicDisplacement
        && cellSize == other.cellSize && loop == other.loop && corner == other.corner && outline == other.outline
        && borderDarker == other.borderDarker && claveLineWidth == other.claveLineWidth;
}

void GridCellsComponent::paintCells (juce::Graphics& g, const juce::ValueTree& gridStyle, int firstColumn, int lastColumn)
{
    const auto corner = (float) gridStyle.getProperty (IDs::cornerSize, 0.0);
    const auto outline = (float) gridStyle.getProperty (IDs::outlineThickness, 0.0);
    const auto borderDarker = colourNumber (IDs::cellBorderDarkerAmount);
    const auto playOuter = colourNumber (IDs::currentPlayheadOuterOpacity);
    const auto playLed = colourNumber (IDs::currentPlayheadLedOpacity);
    const auto loop = ! melodyOutput (parameterState);
    // Glow images are rendered at this physical scale so that they are copied, not resampled.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto cw = cellSize.x, ch = cellSize.y;

    for (int r = 0; r < numRows; ++r)
    {
        for (int c = firstColumn; c <= lastColumn; ++c)
        {
            const auto chosen = isCellChosenAt (r, c);
            // A 1-pixel gap on every side separates neighbouring cells; tiny cells collapse to
            // zero size rather than going negative.
            const juce::Rectangle<float> area (c * cw + 1.0f, r * ch + 1.0f, juce::jmax (cw - 2.0f, 0.0f), juce::jmax (ch - 2.0f, 0.0f));
            if (! rowColours.empty())
            {
                const auto& pair = rowColours[(size_t) r % rowColours.size()];
                auto colour = chosen ? pair.bright : pair.dark;
                if (loop && c < (int) mutedColumns.size() && mutedColumns[(size_t) c])
                    colour = mutedGrey (colour);
                // The border as two fills: the same picture as a stroked outline, at a fraction
                // of the cost of stroking a path per cell.
                g.setColour (colour.darker (borderDarker));
                // The darker fill grows by half the outline and the main fill shrinks by half,
                // leaving a ring one outline wide. With an outline of 2 and a corner of 4, the
                // radii are 5 and 3.
                g.fillRoundedRectangle (area.expanded (outline * 0.5f), corner + outline * 0.5f);
                g.setColour (colour);
                g.fillRoundedRectangle (area.reduced (outline * 0.5f), juce::jmax (0.0f, corner - outline * 0.5f));
            }

            if (rowColours.empty())
                continue;
            // The live playhead glow takes precedence over any trail record for the same cell.
            // Otherwise only the first matching trail record is drawn.
            if (isPlaying && c == currentDivision)
                drawGlow (g, r, c, playOuter, playLed, chosen, scale);
            else
                for (const auto& record : fadeTrail)
                    if (record.row == r && record.column == c)
                    {
                        drawGlow (g, r, c, record.outerOpacity, record.ledOpacity, record.cellChosen, scale);
                        break;
                    }
        }
    }

    const auto lineWidth = (float) gridStyle.getProperty (IDs::claveLineWidth, 0.0);
    for (const auto& group : gridops::groupSpans (claveGroups, numColumns))
    {
        // Each clave group line sits at its group's shown start, a gradient from black to
        // transparent spanning lineWidth to the right.
        const auto x = (float) gridops::wrap ((long long) group.start - rhythmicDisplacement, numColumns) * cw;
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, x, 0.0f, juce::Colours::transparentBlack, x + lineWidth, 0.0f, false));
        g.fillRect (juce::Rectangle<float> (x, 0.0f, lineWidth, (float) getHeight()));
    }
}

const GridCellsComponent::GlowImages& GridCellsComponent::glowFor (size_t colourIndex, bool chosen, float s)
{
    // The key leaves out the scale; drawGlow empties the cache whenever the scale moves.
    const auto key = std::make_pair (colourIndex, chosen);
    if (auto found = glowCache.find (key); found != glowCache.end())
        return found->second;

    const auto corner = (float) style->tree.getChildWithName (IDs::GridComponent).getProperty (IDs::cornerSize, 0.0);
    const auto cw = cellSize.x, ch = cellSize.y;
    // Sizes are in physical pixels and at least 1: a 20 × 15 cell at scale 2 gets 72 × 62 images.
    const auto w = juce::jmax (1, juce::roundToInt ((cw + 2.0f * glowMargin) * s));
    const auto h = juce::jmax (1, juce::roundToInt ((ch + 2.0f * glowMargin) * s));
    GlowImages images { juce::Image (juce::Image::ARGB, w, h, true), juce::Image (juce::Image::ARGB, w, h, true), glowMargin, s };

    juce::Path frame, dot;
    // The frame is offset by the margin so that the cell sits centred in the image with room for
    // the blur around it.
    frame.addRoundedRectangle (glowMargin * s, glowMargin * s, cw * s, ch * s, corner * s);
    const auto centre = juce::Point<float> (glowMargin * s + cw * s / 2.0f, glowMargin * s + ch * s / 2.0f);
    // The dot has a 3-pixel diameter in logical units, centred in the cell.
    dot.addEllipse (juce::Rectangle<float> (3.0f * s, 3.0f * s).withCentre (centre));

    const auto bright = rowColours[colourIndex].bright;
    // A chosen cell's frame glows in its bright colour; an unchosen one in a darker shade.
    blur::DropShadow frameShadow (chosen ? bright : bright.darker (0.4f), juce::roundToInt (3.0f * s), {}, chosen ? 2 : 1);
    blur::DropShadow dotShadow (chosen ? bright.withLightness (1.5f) : bright.darker (0.2f), juce::roundToInt (6.0f * s), {}, 3);
    {
        // The Graphics objects end with this block, before the images are moved into the cache.
        juce::Graphics outer (images.outerGlow);
        frameShadow.render (outer, frame);
        juce::Graphics led (images.ledGlow);
        dotShadow.render (led, dot);
    }
    ++glowRenderCount;
    // A std::map keeps element references valid across later insertions, so the returned reference
    // holds until the cache is cleared.
    return glowCache.emplace (key, std::move (images)).first->second;
}

void GridCellsComponent::drawGlow (juce::Graphics& g, int row, int column, float outer, float led, bool chosen, float s)
{
    // Small differences in the scale reuse the cache; anything beyond 0.01 re-renders every glow.
    if (std::abs (s - glowCacheScale) > 0.01f)
    {
        glowCache.clear();
        glowCacheScale = s;
    }
    const auto& images = glowFor ((size_t) row % rowColours.size(), chosen, s);
    const auto margin = (float) images.margin;
    // The same rectangle columnArea covers for this column, so a column repaint always includes
    // its glow.
    const juce::Rectangle<float> destination (column * cellSize.x + 1.0f - margin, row * cellSize.y + 1.0f - margin,
                                              cellSize.x + 2.0f * margin, cellSize.y + 2.0f * margin);
    const auto transform = glowPlacement (destination.getPosition(), images.scale);
    const auto place = [&] (const juce::Image& image, float opacity)
    {
        // Opacities are clamped because they come straight from style numbers and fades.
        g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));
        g.drawImageTransformed (image, transform);
    };
    place (images.outerGlow, outer);
    place (images.ledGlow, led);
    // Reset so the fills that follow in paintCells are drawn fully opaque.
    g.setOpacity (1.0f);
}
