#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

// A combo box shows a pick at once but reports it to its onChange one message turn later. A
// state refresh in between that puts the stored value back makes the handler read the old
// value: the pick is lost, or (preset selector) turns into a reload of the preset shown.
//
// This remembers what the refresh last put into each top-bar selector. A selector that shows
// something else holds a pick on its way (or was set by other code without notification): the
// refresh leaves it alone and runs again once the turn is over, when the pick has arrived.
// Message thread only.
class PendingSelectorPicks
{
public:
    enum Selector
    {
        tonic,
        harmony,
        divisions,
        clave,
        swing,
        tempoMultiplier,
        preset,
        numSelectors
    };

    // Runs `show` (which sets the box) unless a pick is on its way to the box.
    template <typename Show>
    void refresh (Selector which, const juce::ComboBox& box, Show&& show)
    {
        if (! mayRefresh (which, box))
            return;
        show();
        refreshed (which, box);
    }

    // The box's handler runs: its pick has arrived, and what the box shows now is the baseline.
    void arrived (Selector which, const juce::ComboBox& box) { refreshed (which, box); }
    // The box was replaced by a new one: nothing is known about it.
    void forget (Selector which);
    // Something else wants the refresh run again on a later turn.
    void requestLaterRefresh() noexcept { laterRefreshWanted = true; }

    // Whether a refresh held back a box since the last ticket; taking the ticket clears it.
    bool wantsLaterRefresh() const noexcept { return laterRefreshWanted; }
    int takeTicket() noexcept;
    // Runs first in the later refresh posted with that ticket: a box that still shows what it
    // showed when it was held back has had its turn and is refreshed.
    void turnPassed (int ticket) noexcept;

    // True while the later refresh runs (between turnPassed and laterRefreshDone). A state that
    // a paste or a load replaces property by property has been replaced completely by then.
    bool isLaterRefresh() const noexcept { return laterRefreshRunning; }
    void laterRefreshDone() noexcept { laterRefreshRunning = false; }

private:
    // Whether the refresh may set the box now. When not, a later refresh is wanted.
    bool mayRefresh (Selector which, const juce::ComboBox& box);
    // The refresh has set the box.
    void refreshed (Selector which, const juce::ComboBox& box);

    struct Shown
    {
        int id = 0;
        juce::String text;
        bool operator== (const Shown& other) const { return id == other.id && text == other.text; }
        bool operator!= (const Shown& other) const { return ! (*this == other); }
    };

    struct Entry
    {
        std::optional<Shown> refreshed;
        std::optional<Shown> heldBack;
        int heldBackAt = 0;   // the ticket count when it was held back
        bool turnOver = false;
    };

    static Shown shownBy (const juce::ComboBox& box) { return { box.getSelectedId(), box.getText() }; }

    std::array<Entry, numSelectors> entries;
    int tickets = 0;
    bool laterRefreshWanted = false;
    bool laterRefreshRunning = false;
};
