/*
 * Keeps, for each top-bar selector, the last value a refresh put into its box and any differing
 * pick held back. Tickets tie each held-back pick to the later refresh that releases it.
 */
#include "PendingSelectorPicks.h"

bool PendingSelectorPicks::mayRefresh (Selector which, const juce::ComboBox& box)
{
    auto& entry = entries[(size_t) which];
    const auto shown = shownBy (box);

    // With no baseline yet, or with the box still showing the baseline, nothing is in flight.
    if (! entry.refreshed.has_value() || shown == *entry.refreshed)
        return true;

    if (entry.heldBack.has_value() && shown == *entry.heldBack)
    {
        if (entry.turnOver)
            return true;
    }
    else
    {
        // A new pick: its report was queued before the later refresh that is posted now.
        entry.heldBack = shown;
        entry.heldBackAt = tickets;
        entry.turnOver = false;
    }

    laterRefreshWanted = true;
    return false;
}

void PendingSelectorPicks::refreshed (Selector which, const juce::ComboBox& box)
{
    auto& entry = entries[(size_t) which];
    entry.refreshed = shownBy (box);
    entry.heldBack.reset();
    entry.turnOver = false;
}

void PendingSelectorPicks::forget (Selector which)
{
    entries[(size_t) which] = {};
}

int PendingSelectorPicks::takeTicket() noexcept
{
    laterRefreshWanted = false;
    return ++tickets;
}

// A pick held back while tickets was 2 has heldBackAt 2, so ticket 3 releases it (2 < 3). A pick
// held back after ticket 3 was taken has heldBackAt 3 and waits for ticket 4.
void PendingSelectorPicks::turnPassed (int ticket) noexcept
{
    laterRefreshRunning = true;

    for (auto& entry : entries)
        if (entry.heldBack.has_value() && entry.heldBackAt < ticket)
            entry.turnOver = true;
}
