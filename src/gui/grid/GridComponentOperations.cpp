/*
 * Turns grid gestures and toolbar buttons into edits. Cell selection, group clearing, shifts and
 * mute toggles each build a new GridState from the current one and pass it to setGridState with
 * true. Accent and tie toggles, prefills, clearing and rotations instead rewrite the stored texts
 * through storeAccentPattern or storeTiePattern and then repaint. The sync methods first pad or
 * cut those texts to numColumns, so a column index can be checked against a text as long as the
 * grid. Mute flags are written both into the parameter tree and into the copied state.
 */
#include "gui/grid/GridComponent.h"

#include "gui/grid/GridOperations.h"
#include "gui/main/PatternTexts.h"
#include "music/Identifiers.h"

// The edits behind the gestures and buttons. Cells, displacement, markers and mutes travel as a
// GridState copy through setGridState; the accent, tie and mute texts are stored here directly.

void GridComponent::selectCell (int row, int column)
{
    setGridState (gridops::selectCell (gridState, claveGroups, numRows, numColumns, row, column), true);
}

void GridComponent::clearCellsFromGroup (int column)
{
    // The operation edits a copy, so gridState is replaced, and setGridState called, only when the
    // operation reports a change.
    auto copy = gridState;
    if (gridops::clearCellsFromGroup (copy, claveGroups, numRows, numColumns, column))
        setGridState (copy, true);
}

void GridComponent::storeMutedColumns (juce::ValueTree& tree, const std::vector<bool>& flags)
{
    tree.setProperty (IDs::mutedColumns, gridops::flagsToText (flags), nullptr);
}

void GridComponent::toggleMute (int column)
{
    if (column < 0 || column >= numColumns)
        return;
    auto copy = gridState;
    // The flag vector can be shorter than the grid, for example after the division count grew.
    // Resizing it first keeps the index in range before the flag is flipped.
    copy.mutedColumns = gridops::resizedFlags (std::move (copy.mutedColumns), numColumns);
    copy.mutedColumns[(size_t) column] = ! copy.mutedColumns[(size_t) column];
    // The tree gets the new flags as text before setGridState hands on the copy, so both carry the
    // same mutes.
    storeMutedColumns (parameters().state, copy.mutedColumns);
    setGridState (copy, true);
}

void GridComponent::syncAccentPatternLength()
{
    // Never with no divisions: that would erase the stored accents.
    if (numColumns < 1)
        return;
    const auto text = readAccentPattern();
    // The text is rewritten only on a length mismatch, so a pattern that already fits causes no
    // tree write. For example, a stored text of 8 characters with 12 columns is passed to
    // patternOfLength with 12.
    if (text.length() != numColumns)
        storeAccentPattern (parameters(), gridops::patternOfLength (text, numColumns));
}

void GridComponent::syncTiePatternLength()
{
    if (numColumns < 1)
        return;
    const auto text = readTiePattern();
    if (text.length() != numColumns)
        storeTiePattern (parameters(), gridops::patternOfLength (text, numColumns));
}

void GridComponent::toggleAccent (int column)
{
    syncAccentPatternLength();
    const auto text = readAccentPattern();
    // The index is checked against the synced text rather than numColumns. When numColumns is
    // below 1 the sync returned early, and the stored text's own length decides.
    if (column < 0 || column >= text.length())
        return;
    storeAccentPattern (parameters(), gridops::toggledAt (text, column));
    repaint();
}

void GridComponent::toggleTie (int column)
{
    syncTiePatternLength();
    const auto text = readTiePattern();
    if (column < 0 || column >= text.length())
        return;
    storeTiePattern (parameters(), gridops::toggledAt (text, column));
    repaint();
}

void GridComponent::shiftLeft()
{
    if (numColumns > 0)
        setGridState (gridops::shiftLeft (gridState, numColumns), true);
}

void GridComponent::shiftRight()
{
    if (numColumns > 0)
        setGridState (gridops::shiftRight (gridState, numColumns), true);
}

void GridComponent::shiftUp()
{
    setGridState (gridops::shiftUp (gridState, numRows), true);
}

void GridComponent::shiftDown()
{
    setGridState (gridops::shiftDown (gridState, numRows), true);
}

void GridComponent::prefillClaveDownbeats()
{
    if (numColumns < 1 || claveGroups.empty())
        return;
    syncAccentPatternLength();
    // The whole accent text is replaced, built from the groups, the column count and the current
    // rhythmic displacement.
    storeAccentPattern (parameters(), gridops::claveDownbeatAccents (claveGroups, numColumns, gridState.rhythmicDisplacement));
    repaint();
}

void GridComponent::prefillEveryBeat()
{
    // A zero divisionsPerBeat is refused here before it reaches beatAccents.
    if (numColumns < 1 || divisionsPerBeat < 1)
        return;
    syncAccentPatternLength();
    storeAccentPattern (parameters(), gridops::beatAccents (numColumns, divisionsPerBeat));
    repaint();
}

void GridComponent::clearAccents()
{
    if (numColumns < 1)
        return;
    // No sync is needed first because the new text already has the grid's length. For example, 8
    // columns store "00000000".
    storeAccentPattern (parameters(), juce::String::repeatedString ("0", numColumns));
    repaint();
}

void GridComponent::rotateAccentsLeft()
{
    rotateAccents (true);
}

void GridComponent::rotateAccentsRight()
{
    rotateAccents (false);
}

// Accents and ties move together, so a tie stays with its accented division.
void GridComponent::rotateAccents (bool left)
{
    const auto rotate = [left] (const juce::String& text) { return left ? gridops::rotatedLeft (text) : gridops::rotatedRight (text); };
    syncAccentPatternLength();
    const auto accents = readAccentPattern();
    // A text of 0 or 1 characters is unchanged by rotation, so nothing is written, and the tie
    // text is left unrotated as well.
    if (accents.length() <= 1)
        return;
    storeAccentPattern (parameters(), rotate (accents));
    // The tie text is synced just before it is rotated, so both texts have numColumns characters
    // and shift by the same step.
    syncTiePatternLength();
    storeTiePattern (parameters(), rotate (readTiePattern()));
    repaint();
}
