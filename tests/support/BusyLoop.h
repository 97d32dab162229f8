#pragma once

#include <juce_core/juce_core.h>

// "cellStates" for a loop that keeps every row colour busy: six rows, each chord taking
// `divisionsPerChord` divisions in turn, across `divisions` divisions.
inline juce::String cellsWithEachChordInTurn (int divisions, int divisionsPerChord)
{
    juce::StringArray rows;
    for (int r = 0; r < 6; ++r)
    {
        juce::String cells;
        for (int d = 0; d < divisions; ++d)
            cells << ((d / divisionsPerChord) % 6 == r ? "1" : "0");
        rows.add (cells);
    }
    return rows.joinIntoString (",");
}
