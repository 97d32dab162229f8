#pragma once

#include "processor/SharedState.h"

#include <juce_core/juce_core.h>

// What a change of the divisions does to what is laid out per division, as functions of the old
// values alone, so the main window's handler only reads, calls and stores. Message thread.
namespace divisionschange
{
// "12 (4x3)" -> 12: the integer at the start of the text before its first blank.
int parseDivisionCount (const juce::String& divisionsText);

// Every row re-laid to n divisions: repeated from its start when the first row is shorter than
// n (a row without flags becomes n clear flags), else cut to its first n flags. n <= 0 or no
// rows: the cells unchanged.
CellGrid relayRows (const CellGrid& cells, int n);

// "(332)x2" -> "332"; a text that is not "(...)" with a closing bracket stays as it is.
juce::String claveCore (const juce::String& text);
// Sum of the digits 1 to 9.
int countPulses (const juce::String& text);
// Number of "3"s among the group digits 2 to 9; 0 when there are none.
double threeShare (const juce::String& text);

// How the clave follows a new division count.
struct ClaveFollowUp
{
    enum class Action
    {
        showText,        // store `clave` (re-lay the grid on it) and show it as the selector text
        selectItem,      // select the item with text `clave`, notifying asynchronously
        openList,        // nothing fits: leave the clave empty and open the list for the user
    };

    Action action = Action::openList;
    juce::String clave;
};

// The old clave kept if the new list has it; else its groups repeated to fill newCount; else
// the single pattern of the list; else the item of the same core or the closest share of 3s;
// else nothing. `items` are the clave texts of the new list in order, without "Custom Clave...".
ClaveFollowUp followClave (const juce::String& oldClave, const juce::StringArray& items, int newCount);
} // namespace divisionschange
