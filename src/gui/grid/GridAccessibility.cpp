/*
 * Exposes the grid to assistive technology as one table whose press action takes keyboard focus,
 * and builds the texts its keyboard actions announce. Every announcement goes to the screen reader
 * through JUCE and, when set, to onAnnouncement. Row and column texts describe the cells as shown:
 * each shown column is mapped through the rhythmic displacement to its stored position before a
 * cell is looked up.
 */
#include "gui/grid/GridComponent.h"

#include "gui/framework/SpeakableMusicText.h"
#include "gui/grid/GridOperations.h"
#include "music/Identifiers.h"

// The grid as one table for assistive technology, and the texts its keyboard actions announce.

namespace
{
class GridAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    // The press action holds the grid by reference, and JUCE keeps this handler inside the
    // component it was created for, so the two live and die together.
    explicit GridAccessibilityHandler (GridComponent& g)
        : juce::AccessibilityHandler (g, juce::AccessibilityRole::table,
                                      juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                              [&g] { g.grabKeyboardFocus(); })),
          grid (g)
    {
    }

    juce::String getTitle() const override
    {
        // Built on every query, so the counts follow row and column changes without any update
        // call.
        return "Musical Grid - " + juce::String (grid.numRows) + " rows, " + juce::String (grid.numColumns) + " columns";
    }

    juce::String getDescription() const override
    {
        return "Grid for creating musical patterns. Use arrow keys to navigate, return to toggle cells, "
               "'m' to mute columns, 'a' for accent.";
    }

private:
    GridComponent& grid;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> GridComponent::createAccessibilityHandler()
{
    return std::make_unique<GridAccessibilityHandler> (*this);
}

void GridComponent::announceDirect (const juce::String& text)
{
    // The screen reader gets the text first; the optional callback then receives exactly the same
    // string.
    juce::AccessibilityHandler::postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::medium);
    if (onAnnouncement)
        onAnnouncement (text);
}

void GridComponent::announce (int row, const juce::String& text)
{
    auto full = text;
    // The harmony is added only for a row in range that has a label, so row -1 or a grid whose
    // labels are not built yet announces the text unchanged.
    if (row >= 0 && row < (int) rowLabels.size() && rowLabels[(size_t) row] != nullptr)
        full << ", Harmony " << toSpeakableMusicText (rowLabels[(size_t) row]->getText());
    announceDirect (full);
}

bool GridComponent::shownCellSet (int row, int column) const
{
    // Goes through storedPosition because cells are stored unshifted while the grid shows them
    // moved by the rhythmic displacement.
    return gridops::isCellSet (gridState.cells, row, gridops::storedPosition (column, gridState.rhythmicDisplacement, numColumns));
}

bool GridComponent::shownCellChosen (int row, int column) const
{
    if (numRows < 1 || numColumns < 1)
        return false;
    const auto chords = getChordIndexPerDivision (gridState.cells, numRows, numColumns);
    const auto p = (size_t) gridops::storedPosition (column, gridState.rhythmicDisplacement, numColumns);
    // Chord index k belongs to row numRows - 1 - k, counting from the bottom: with 4 rows, chord 0
    // is row 3. A stored position past the chord list counts as not chosen.
    return p < chords.size() && chords[p] == numRows - 1 - row;
}

juce::String GridComponent::rowText (int row) const
{
    juce::String text ("Row " + juce::String (row + 1));
    if (row >= 0 && row < (int) rowLabels.size() && rowLabels[(size_t) row] != nullptr)
        text << ", Harmony " << toSpeakableMusicText (rowLabels[(size_t) row]->getText());
    // Active or Inactive describes the cell in this row at the cursor's column, not the whole row.
    text << (shownCellSet (row, cursorColumn) ? ", Active" : ", Inactive");
    return text;
}

juce::String GridComponent::columnText (int column) const
{
    juce::String text ("Division " + juce::String (column + 1));
    for (const auto& span : gridops::groupSpans (claveGroups, numColumns))
    {
        // Span starts are stored positions, so the displacement is subtracted to find the shown
        // start. A span that runs past the last column ends before it starts: with 8 columns, a
        // start of 6 and a length of 4 give an end of 1, and columns 6, 7, 0 and 1 count as
        // inside.
        const auto s = gridops::wrap ((long long) span.start - gridState.rhythmicDisplacement, numColumns);
        const auto e = gridops::wrap ((long long) s + span.length - 1, numColumns);
        const auto inside = e >= s ? (column >= s && column <= e) : (column >= s || column <= e);
        if (span.length > 0 && inside)
        {
            // Only the first span containing the column is named. Its Active flag tells whether
            // the cursor row is the chord chosen at this column.
            text << ", Clave " << (span.index + 1) << (shownCellChosen (cursorRow, column) ? " Active" : " Inactive");
            break;
        }
    }
    // Mutes and accents are indexed by the shown column directly, without the displacement mapping
    // used for cells.
    const auto muted = column < (int) gridState.mutedColumns.size() && gridState.mutedColumns[(size_t) column];
    text << (muted ? ", Mute on" : ", Mute off");

    const auto accents = parameters().state.getProperty (IDs::accentPattern).toString();
    // Accents exist only for loop output, and a column beyond the stored text gets no accent
    // phrase.
    if (! isMelodyOutput() && column < accents.length())
        text << (accents[column] == '1' ? ", Accent on" : ", Accent off");

    int beat = 0, bar = 0;
    // Without a swing length, each division counts as a beat in a four-beat bar. Otherwise, with 2
    // divisions per beat and 3 beats per bar, column 7 gives k = 3 and is read as Beat 1, Bar 2.
    if (divisionsPerBeat < 1)
    {
        beat = column % 4;
        bar = column / 4;
    }
    else
    {
        const auto k = column / divisionsPerBeat;
        const auto bpb = getBeatsPerBar();
        beat = bpb < 1 ? k % 4 : k % bpb;
        bar = bpb < 1 ? k / 4 : k / bpb;
    }
    text << ", Beat " << (beat + 1) << ", Bar " << (bar + 1);
    return text;
}
