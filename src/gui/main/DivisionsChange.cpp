/*
 * When the division count changes, these helpers derive the new per-division values from the old
 * ones alone. followClave builds on the others: it compares blank-free texts and reduces claves to
 * their cores with claveCore. It repeats a core by its countPulses to fill the new count, and
 * ranks list items by threeShare when no core matches. Each function returns a new value and
 * touches no shared state.
 */
#include "DivisionsChange.h"

#include "music/NumberText.h"

#include <cmath>
#include <limits>

namespace divisionschange
{
int parseDivisionCount (const juce::String& divisionsText)
{
    return parseLeadingInteger (divisionsText.upToFirstOccurrenceOf (" ", false, false));
}

CellGrid relayRows (const CellGrid& cells, int n)
{
    if (n <= 0 || cells.empty())
        return cells;

    CellGrid result;
    result.reserve (cells.size());

    // The first row decides for all rows: if it is shorter than n, every row is repeated, else
    // every row is cut. For example, "101" re-laid to 8 gives 10110110.
    if (cells.front().size() < (size_t) n)
    {
        for (const auto& row : cells)
        {
            std::vector<bool> flags ((size_t) n, false);

            if (! row.empty())
                for (size_t k = 0; k < flags.size(); ++k)
                    flags[k] = row[k % row.size()];

            result.push_back (std::move (flags));
        }
    }
    else
    {
        for (const auto& row : cells)
            result.emplace_back (row.begin(), row.begin() + (std::ptrdiff_t) std::min (row.size(), (size_t) n));
    }

    return result;
}

juce::String claveCore (const juce::String& text)
{
    if (text.startsWithChar ('('))
        if (const auto close = text.indexOfChar (')'); close > 0)
            return text.substring (1, close);

    return text;
}

int countPulses (const juce::String& text)
{
    int sum = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= '1' && *p <= '9')
            sum += (int) (*p - '0');

    return sum;
}

double threeShare (const juce::String& text)
{
    int threes = 0, groups = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= '2' && *p <= '9')
        {
            ++groups;
            // The digit 1 counts as a pulse but not as a group; "3322" gives a share of 0.5.
            threes += *p == '3' ? 1 : 0;
        }

    return groups > 0 ? (double) threes / groups : 0.0;
}

ClaveFollowUp followClave (const juce::String& oldClave, const juce::StringArray& items, int newCount)
{
    using Action = ClaveFollowUp::Action;
    // Blanks are removed on both sides so "3 3 2" and "332" compare equal.
    const auto compact = oldClave.removeCharacters (" ");

    if (compact.isNotEmpty())
    {
        bool listed = false;

        for (const auto& item : items)
            listed = listed || item.removeCharacters (" ") == compact;

        // A listed clave skips the repetition; unless the list has a single item, the core search
        // below finds it again.
        if (! listed)
        {
            const auto core = claveCore (compact);
            const auto pulses = countPulses (core);

            // For example, core "332" has 8 pulses: a count of 8 gives "332", 16 gives "(332)x2",
            // and 12 does not divide and falls through.
            if (newCount > 0 && pulses > 0 && newCount % pulses == 0)
            {
                const auto repeats = newCount / pulses;
                return { Action::showText, repeats == 1 ? core : "(" + core + ")x" + juce::String (repeats) };
            }
        }
    }

    // A single item is taken whatever the old clave was.
    if (items.size() == 1)
        return { Action::selectItem, items[0] };

    // The default result: openList with an empty clave.
    if (compact.isEmpty() || items.isEmpty())
        return {};

    const auto key = claveCore (compact);

    for (const auto& item : items)
        if (claveCore (item.removeCharacters (" ")) == key)
            return { Action::selectItem, item };

    const auto keyShare = threeShare (key);
    auto best = items[0];
    auto bestDistance = std::numeric_limits<double>::max();

    // Strict < keeps the earliest of equally close items, with the first item as the starting
    // choice.
    for (const auto& item : items)
        if (const auto distance = std::abs (threeShare (claveCore (item.removeCharacters (" "))) - keyShare);
            distance < bestDistance)
        {
            best = item;
            bestDistance = distance;
        }

    return { Action::selectItem, best };
}
} // namespace divisionschange
