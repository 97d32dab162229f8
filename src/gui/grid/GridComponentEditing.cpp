/*
 * Turns pointer and key input on the grid into edits: locating the cell or indicator strip under a
 * point, toggling mutes, accents and ties, filling clave groups, placing phrase markers, and
 * moving a keyboard cursor that speaks each step. A press in mouseDown picks the action and calls
 * beginDrag, which fixes the value the whole drag applies; mouseDrag then changes each newly
 * entered cell or column once, tracked in the visited sets, until mouseUp clears them. Grid edits
 * go out as a modified copy through setGridState with notification, while accent, tie and mute
 * texts are written straight into the parameter tree. The edit mode, checked against melody
 * output, decides which of these paths a press takes.
 */
#include "gui/grid/GridComponent.h"

#include "gui/grid/CellGestures.h"
#include "gui/grid/GridOperations.h"
#include "gui/grid/PhraseModeReader.h"
#include "gui/main/PatternTexts.h"
#include "music/Identifiers.h"
#include "music/StyleIdentifiers.h"

#include <cmath>

// Mouse and key editing on the grid's own area: the indicator row, the cells while a phrase
// marker is placed (the cells child then lets presses through), and the keyboard cursor.

namespace
{
// What indicatorZoneAt reports; noZone means the point lies over neither the tie strip nor the
// accent strip of any column.
enum Zone { noZone, tieZone, accentZone };

// A point counts as inside if the rectangle's enclosing integer box, its rounded box or the float
// rectangle holds it, so fractional edges still catch it: for x from 10.4 with width 5, the
// integer point 15 passes through the enclosing box 10 to 16.
bool inZone (juce::Rectangle<float> zone, juce::Point<float> position)
{
    const auto p = position.toInt();
    return zone.getSmallestIntegerContainer().contains (p) || zone.toNearestInt().contains (p) || zone.contains (position);
}
} // namespace

void GridComponent::setEditMode (int mode)
{
    // Modes that have no meaning for the current output fall back to cellsMode: mute, accent and
    // tie in melody output, and the phrase marker modes otherwise.
    const auto melody = isMelodyOutput();
    if (melody && (mode == muteMode || mode == accentMode || mode == tieMode))
        mode = cellsMode;
    if (! melody && (mode == phraseBeginningMode || mode == phraseEndingMode))
        mode = cellsMode;
    if (mode == editMode)
        return;
    editMode = mode;
    gridCells.muteEditing = mode == muteMode;
    gridCells.markerEditing = mode == phraseBeginningMode || mode == phraseEndingMode;
    // While a marker is placed, the cells child and its children let presses through, so they
    // reach mouseDown here, which sets the marker.
    gridCells.setInterceptsMouseClicks (! gridCells.markerEditing, ! gridCells.markerEditing);
    repaint();
}

void GridComponent::setPhraseEndingAdjustment (bool active)
{
    setPhraseAdjustment (phraseEndingAdjustmentActive, phraseBeginningAdjustmentActive, active,
                         "Click grid to set phrase ending marker");
}

void GridComponent::setPhraseBeginningAdjustment (bool active)
{
    setPhraseAdjustment (phraseBeginningAdjustmentActive, phraseEndingAdjustmentActive, active,
                         "Click grid to set phrase beginning marker");
}

// flag is the placement being switched and other the opposite one; it still repaints when no
// status callback is set.
void GridComponent::setPhraseAdjustment (bool& flag, bool other, bool active, const juce::String& hint)
{
    if (flag == active)
        return;
    flag = active;
    repaint();
    if (! onStatusMessage)
        return;
    // Turning a placement off clears the status only when the other placement is not active, since
    // that one's hint is still showing.
    if (active)
        onStatusMessage (true, hint);
    else if (! other)
        onStatusMessage (false, {}); // the other placement keeps its hint
}

bool GridComponent::cellUnderPointer (juce::Point<int> position, int& row, int& column) const
{
    // The grid is centred horizontally; each cell is tested as a rounded rectangle in a scan of
    // every row and column, and the first hit wins. With width 400 and 16 columns of 20, gridLeft
    // is 40 and x 65 lands in column 1. On a miss, row and column are left untouched.
    const auto gridLeft = ((float) getWidth() - (float) numColumns * cellWidth) * 0.5f;
    const auto w = juce::roundToInt (cellWidth), h = juce::roundToInt (cellHeight);
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c < numColumns; ++c)
        {
            const juce::Rectangle<int> cell (juce::roundToInt (gridLeft + (float) c * cellWidth),
                                             juce::roundToInt (gridTop + (float) r * cellHeight), w, h);
            if (cell.contains (position))
            {
                row = r;
                column = c;
                return true;
            }
        }
    return false;
}

int GridComponent::indicatorZoneAt (juce::Point<float> position, int& column) const
{
    // The tie strip lies directly below each accent indicator and is at least 18 tall; the accent
    // strip starts 4 above the indicator and is at least 10 tall. Ties are tested first, so where
    // the strips overlap the tie wins.
    const auto t = (float) (double) gridStyle.getProperty (IDs::accentIndicatorThickness, 0.0);
    for (int c = 0; c < numColumns; ++c)
    {
        const auto a = getAccentIndicatorBounds (c);
        if (inZone ({ a.getX(), a.getBottom(), a.getWidth(), juce::jmax (18.0f, t) }, position))
        {
            column = c;
            return tieZone;
        }
        if (inZone ({ a.getX(), a.getY() - 4.0f, a.getWidth(), juce::jmax (10.0f, a.getHeight()) }, position))
        {
            column = c;
            return accentZone;
        }
    }
    return noZone;
}

// Before the window's listener asks for the status text of the grid just entered.
void GridComponent::mouseEnter (const juce::MouseEvent& e)
{
    pointerOnGrid = e.position;
}

void GridComponent::mouseMove (const juce::MouseEvent& e)
{
    pointerOnGrid = e.position;
    auto row = -1;
    // The hovered row uses whole-pixel edges and skips one pixel at the top and bottom of each
    // row: with gridTop 100 and cellHeight 15, row 0 covers y 101 to 114, and y 100.5 hovers no
    // row.
    const auto left = (getWidth() - juce::roundToInt ((float) numColumns * cellWidth)) / 2;
    const auto right = left + juce::roundToInt ((float) numColumns * cellWidth);
    const auto p = e.position;
    if (p.x >= (float) left && p.x <= (float) right)
        for (int r = 0; r < numRows; ++r)
        {
            const auto top = gridTop + (float) r * cellHeight;
            if (p.y >= top + 1.0f && p.y <= top + cellHeight - 1.0f)
            {
                row = r;
                break;
            }
        }
    setHoveredRow (row);
}

void GridComponent::mouseExit (const juce::MouseEvent&)
{
    pointerOnGrid.reset(); // also when it moves on into a child
    setHoveredRow (-1);
}

void GridComponent::setMarker (bool ending, int column)
{
    // Only the chosen marker field changes; the copy is announced so the container writes it back.
    auto copy = gridState;
    (ending ? copy.fixedEndingPosition : copy.fixedBeginningPosition) = column;
    setGridState (copy, true);
}

void GridComponent::mouseDown (const juce::MouseEvent& e)
{
    // An empty grid takes no presses at all.
    if (numRows == 0 || numColumns == 0)
        return;

    // A right press toggles the mute of the column under x anywhere in the grid's vertical span,
    // and only in loop output. With left 40 and cellWidth 20, x 85 gives floor(45 / 20) = 2; a
    // point left of the grid gives a negative column and is ignored.
    if (e.mods.isRightButtonDown())
    {
        const auto left = (getWidth() - juce::roundToInt ((float) numColumns * cellWidth)) / 2;
        const auto y = e.getPosition().y;
        if (loopOutput && cellWidth > 0.0f && y >= juce::roundToInt (gridTop)
            && y <= juce::roundToInt (gridTop + (float) numRows * cellHeight))
        {
            const auto column = (int) std::floor ((float) (e.getPosition().x - left) / cellWidth);
            if (column >= 0 && column < numColumns)
                toggleMute (column);
        }
        return;
    }

    // The indicator strips exist only outside melody output; a press there starts a drag so that
    // moving across further columns toggles them too.
    if (! isMelodyOutput())
    {
        auto column = 0;
        if (const auto zone = indicatorZoneAt (e.position, column); zone != noZone)
        {
            beginDrag (0, column);
            zone == tieZone ? toggleTie (column) : toggleAccent (column);
            return;
        }
    }

    int row = 0, column = 0;
    if (! cellUnderPointer (e.getPosition(), row, column))
        return;

    // Ctrl-press mutes in loop or chord output, and in melody output sets whichever marker the
    // current phrase mode fixes, the ending taking precedence when both are fixed.
    if (e.mods.isCtrlDown())
    {
        if (! isMelodyOutput())
        {
            beginDrag (row, column);
            toggleMute (column);
        }
        else if (const auto* mode = currentPhraseMode (parameters()))
        {
            if (mode->fixEnding)
                setMarker (true, column);
            else if (mode->fixBeginning)
                setMarker (false, column);
        }
        return;
    }

    // Mute mode goes first, then an active ending placement, then a beginning placement; otherwise
    // the press selects the cell unless the cell stored at that displaced position is already set,
    // in which case it only starts a drag.
    if (editMode == muteMode)
    {
        beginDrag (row, column);
        toggleMute (column);
    }
    else if (phraseEndingAdjustmentActive)
        setMarker (true, column);
    else if (phraseBeginningAdjustmentActive)
        setMarker (false, column);
    else
    {
        beginDrag (row, column);
        if (! gridops::isCellSet (gridState.cells, row, gridops::storedPosition (column, gridState.rhythmicDisplacement, numColumns)))
            selectCell (row, column);
    }
}

// Fixes dragValue, the value every later cell or column in the drag receives. Since mouseDown
// calls this before its toggle, the value is computed from the state before the toggle and matches
// what the toggle produces.
void GridComponent::beginDrag (int row, int column)
{
    isDragging = true;
    visitedCells.clear();
    visitedColumns.clear();

    if (editMode == muteMode)
    {
        if (column >= 0 && column < numColumns)
        {
            // Columns past the end of the stored mute list count as unmuted, so the drag mutes
            // them.
            const auto muted = getMutedColumns (parameters());
            dragValue = ! (column < (int) muted.size() && muted[(size_t) column]);
            visitedColumns = { column };
        }
    }
    else if (editMode == tieMode || editMode == accentMode)
    {
        const auto tie = editMode == tieMode;
        // The pattern is lengthened first so the text covers every column; a column outside it
        // leaves dragValue as it was.
        tie ? syncTiePatternLength() : syncAccentPatternLength();
        const auto text = tie ? readTiePattern() : readAccentPattern();
        if (column >= 0 && column < text.length())
            dragValue = text[column] == '0';
        visitedColumns.insert (column);
    }
    else if (row >= 0 && row < numRows && column >= 0 && column < numColumns)
    {
        dragValue = true;
        visitedCells = { { row, column } };
        visitedColumns = { column };
    }
}

// Writes dragValue into the accent or tie text at the column and stores it in the parameter tree,
// bypassing setGridState; a column past the text's end changes nothing.
void GridComponent::applyPatternFlag (const juce::Identifier& key, int column)
{
    const auto tie = key == IDs::tiePattern;
    tie ? syncTiePatternLength() : syncAccentPatternLength();
    const auto text = tie ? readTiePattern() : readAccentPattern();
    if (column >= text.length())
        return;
    const auto changed = gridops::withFlagAt (text, column, dragValue);
    tie ? storeTiePattern (parameters(), changed) : storeAccentPattern (parameters(), changed);
    repaint();
}

void GridComponent::mouseDrag (const juce::MouseEvent& e)
{
    // The pointer position is kept even with no drag active, since the status text reads it.
    pointerOnGrid = e.position;
    if (! isDragging)
        return;

    if (! isMelodyOutput())
    {
        auto column = 0;
        if (const auto zone = indicatorZoneAt (e.position, column); zone != noZone)
        {
            // Over an indicator strip the drag toggles each column the first time it enters it,
            // rather than applying dragValue.
            if (visitedColumns.insert (column).second)
                zone == tieZone ? toggleTie (column) : toggleAccent (column);
            return;
        }
    }

    int row = 0, column = 0;
    if (! cellUnderPointer (e.getPosition(), row, column))
        return;

    // Ctrl-drag toggles mutes of new columns outside melody output; a Shift-drag edits nothing.
    if (e.mods.isCtrlDown())
    {
        if (! isMelodyOutput() && visitedColumns.insert (column).second)
            toggleMute (column);
        return;
    }
    if (e.mods.isShiftDown())
        return;

    switch (editMode)
    {
        case tieMode:
        case accentMode:
            if (column < numColumns && visitedColumns.insert (column).second)
                applyPatternFlag (editMode == tieMode ? IDs::tiePattern : IDs::accentPattern, column);
            break;
        case muteMode:
            if (column < numColumns && visitedColumns.insert (column).second)
            {
                auto copy = gridState;
                // The mute flags are resized to the column count so the index is valid, stored in
                // the tree, then announced.
                copy.mutedColumns = gridops::resizedFlags (std::move (copy.mutedColumns), numColumns);
                copy.mutedColumns[(size_t) column] = dragValue;
                storeMutedColumns (parameters().state, copy.mutedColumns);
                setGridState (copy, true);
            }
            break;
        default:
            // Each newly entered cell fills the clave group holding its stored position with this
            // row; without a group the unchanged copy is still announced.
            if (visitedCells.insert ({ row, column }).second)
            {
                auto copy = gridState;
                const auto group = gridops::findGroup (claveGroups, gridops::storedPosition (column, copy.rhythmicDisplacement, numColumns), numColumns);
                if (group.isValid())
                    gridops::fillGroup (copy.cells, numRows, group, row);
                setGridState (copy, true);
            }
            break;
    }
}

void GridComponent::mouseUp (const juce::MouseEvent&)
{
    // Ends the drag so the next press starts with fresh visited sets.
    isDragging = false;
    visitedCells.clear();
    visitedColumns.clear();
}

bool GridComponent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();
    const auto arrow = code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey
                    || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    const auto plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
    const auto shiftOnly = mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
    const auto letter = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());
    // Host shortcuts (Ctrl+A, Alt+M, ...) are not the grid's.
    const auto letterKey = (letter == 'a' || letter == 'm' || letter == 'p' || letter == 't')
                        && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
    const auto returnKey = code == juce::KeyPress::returnKey && plain;

    // Returns false for keys the grid does not handle so they travel on; handled are plain or
    // Shift arrows, plain Return, and a, m, p or t with at most Shift.
    if (! ((arrow && (plain || shiftOnly)) || returnKey || letterKey))
        return false;
    // With no cells the key is still consumed, but nothing happens.
    if (numRows == 0 || numColumns == 0)
        return true;

    // The first handled key places the cursor at the top left and then still acts, so a first
    // Right arrow lands on column 1.
    if (cursorRow < 0 || cursorColumn < 0)
    {
        cursorRow = 0;
        cursorColumn = 0;
        cursorVisible = true;
        repaint();
    }

    if (arrow && shiftOnly)
    {
        if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
            moveCursorToClaveGroup (code == juce::KeyPress::leftKey ? -1 : 1);
        else
            moveCursorRow (code == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    if (arrow)
    {
        if (code == juce::KeyPress::leftKey) moveCursor (0, -1);
        else if (code == juce::KeyPress::rightKey) moveCursor (0, 1);
        else if (code == juce::KeyPress::upKey) moveCursor (-1, 0);
        else moveCursor (1, 0);
        return true;
    }
    if (returnKey)
    {
        activateCursorCell();
        return true;
    }

    switch (letter)
    {
        case 'a':
            toggleAccent (cursorColumn);
            announce (cursorRow, gridops::flagAt (readAccentPattern(), cursorColumn) ? "Accent on" : "Accent off");
            break;
        case 'm':
            toggleMute (cursorColumn);
            announce (cursorRow, cursorColumn < (int) gridState.mutedColumns.size() && gridState.mutedColumns[(size_t) cursorColumn] ? "Muted" : "Unmuted");
            break;
        case 't':
            toggleTie (cursorColumn);
            announce (cursorRow, gridops::flagAt (readTiePattern(), cursorColumn) ? "Tie on" : "Tie off");
            break;
        // 'p' ends up here and sets the marker the phrase mode fixes, only in melody output.
        default:
            if (isMelodyOutput())
                if (const auto* mode = currentPhraseMode (parameters()))
                {
                    if (mode->fixEnding)
                    {
                        setMarker (true, cursorColumn);
                        announce (cursorRow, "Phrase ending position set");
                    }
                    else if (mode->fixBeginning)
                    {
                        setMarker (false, cursorColumn);
                        announce (cursorRow, "Phrase beginning position set");
                    }
                }
            break;
    }
    return true;
}

void GridComponent::moveCursor (int rowDelta, int columnDelta)
{
    // Both axes wrap: moving left from column 0 lands on the last column. A row move announces the
    // row, otherwise the column.
    const auto step = [] (int value, int delta, int count)
    {
        value += delta;
        return value < 0 ? count - 1 : (value >= count ? 0 : value);
    };
    cursorRow = step (cursorRow, rowDelta, numRows);
    cursorColumn = step (cursorColumn, columnDelta, numColumns);
    cursorVisible = true;
    announceDirect (rowDelta != 0 ? rowText (cursorRow) : columnText (cursorColumn));
    repaint();
}

void GridComponent::moveCursorRow (int delta)
{
    cursorRow += delta;
    // Shift+Up and Down wrap the same way and announce whether the shown cell is chosen.
    cursorRow = cursorRow < 0 ? numRows - 1 : (cursorRow >= numRows ? 0 : cursorRow);
    cursorVisible = true;
    announceDirect (shownCellChosen (cursorRow, cursorColumn) ? "Active" : "Inactive");
    repaint();
}

void GridComponent::moveCursorToClaveGroup (int delta)
{
    // Spans are in stored positions, so each start is shifted by the displacement into shown
    // columns. An end may wrap past the last column: with 16 columns, a span starting at 14 of
    // length 4 ends at 1 and contains column 0.
    const auto spans = gridops::groupSpans (claveGroups, numColumns);
    auto containing = -1;
    std::vector<int> starts;
    for (const auto& span : spans)
    {
        const auto s = gridops::wrap ((long long) span.start - gridState.rhythmicDisplacement, numColumns);
        const auto e = gridops::wrap ((long long) s + span.length - 1, numColumns);
        starts.push_back (s);
        const auto inside = e >= s ? (cursorColumn >= s && cursorColumn <= e) : (cursorColumn >= s || cursorColumn <= e);
        if (containing < 0 && span.length > 0 && inside)
            containing = (int) starts.size() - 1;
    }
    // A cursor inside no non-empty group moves by one column instead.
    if (containing < 0)
    {
        moveCursor (0, delta);
        return;
    }
    auto target = containing + delta;
    // The group index wraps, so Shift+Left from the first group goes to the last.
    target = target < 0 ? (int) starts.size() - 1 : (target >= (int) starts.size() ? 0 : target);
    cursorColumn = starts[(size_t) target];
    cursorVisible = true;
    announceDirect ("Beginning of clave " + juce::String (target + 1)
                    + (shownCellChosen (cursorRow, cursorColumn) ? " Active" : " Inactive"));
    repaint();
}

void GridComponent::activateCursorCell()
{
    const auto r = cursorRow, c = cursorColumn;
    // Return acts according to the edit mode; each announcement reads the state after the change.
    switch (editMode)
    {
        case cellsMode:
            selectCell (r, c);
            announce (r, shownCellSet (r, c) ? "Clave group activated" : "Clave group deactivated");
            break;
        case muteMode:
            toggleMute (c);
            announce (r, c < (int) gridState.mutedColumns.size() && gridState.mutedColumns[(size_t) c] ? "Muted" : "Unmuted");
            break;
        case accentMode:
            toggleAccent (c);
            announce (r, gridops::flagAt (readAccentPattern(), c) ? "Accent on" : "Accent off");
            break;
        case tieMode:
            toggleTie (c);
            announce (r, gridops::flagAt (readTiePattern(), c) ? "Tie on" : "Tie off");
            break;
        case phraseBeginningMode:
            if (isMelodyOutput())
            {
                setMarker (false, c);
                announce (r, "Phrase beginning position set");
            }
            break;
        case phraseEndingMode:
            if (isMelodyOutput())
            {
                setMarker (true, c);
                announce (r, "Phrase ending position set");
            }
            break;
        default:
            break;
    }
}

juce::String GridComponent::getStatusMessage() const
{
    juce::String text ("Grid columns are *divisions*, rows are *harmonies* (chords)");
    // The position the grid's own events gave, not the desktop's pointer: under a host's
    // scaling or while the pointer rests on a child, the two can disagree.
    if (numColumns < 1 || isMelodyOutput() || ! pointerOnGrid.has_value())
        return text;
    // Only the vertical position counts, measured against column 0's indicator. With the indicator
    // spanning y 40 to 46 and thickness 6, y 36 to 47 gives the accent hint and 48 to 62 the tie
    // hint.
    const auto y = (float) juce::roundToInt (pointerOnGrid->y);
    const auto a = getAccentIndicatorBounds (0);
    const auto t = (float) (double) gridStyle.getProperty (IDs::accentIndicatorThickness, 0.0);
    if (y >= a.getY() - 4.0f && y < a.getBottom() + 2.0f)
        return accentRowHint;
    if (y >= a.getBottom() + 2.0f && y <= a.getBottom() + 2.0f + t + 10.0f)
        return tieRowHint;
    return text;
}
