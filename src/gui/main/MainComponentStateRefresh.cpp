// How the main window follows the active shared state and the parameter tree: every control
// shows what the trees hold, after a host restore, a preset load, a paste or another synced
// instance's edit.

#include "MainComponent.h"

#include "gui/main/ClaveAndSwingItems.h"
#include "gui/main/PatternTexts.h"
#include "gui/main/PresetLoad.h"
#include "music/ClaveMap.h"
#include "music/Constants.h"
#include "music/Identifiers.h"
#include "music/NoteSpelling.h"
#include "processor/PresetStorage.h"
#include "processor/SharedState.h"

#include <set>

namespace
{
// Why the play button is disabled, or what it will do.
juce::String makePlayStatusText (const SharedState& state, bool playEnabled, bool hostDriven, bool playing)
{
    if (playEnabled)
        return playing ? "Stop *playback* of this instrument" : "Start *playback* of this instrument";

    if (hostDriven)
        return "Playback controlled by *DAW* - stop DAW to use internal playback";

    if (const auto harmony = state.getHarmonicType(); harmony <= 0 && harmony != -1)
        return "Select a *harmony* to enable playback";
    if (state.getDivisions().isEmpty())
        return "Set the *length* (divisions) to enable playback";
    if (state.getSwing().isEmpty())
        return "Select a *swing* pattern to enable playback";
    if (state.getClave().isEmpty())
        return "Select a *clave* pattern to enable playback";

    return {};
}

// "Scale: " and the names of every note of every chord above the tonic, spelt within that set.
juce::String makeScaleText (int tonic, const ChordList& chords)
{
    if (tonic < 0 || chords.empty())
        return "Scale: N/A";

    std::set<int> pitches;
    for (const auto& chord : chords)
        for (const auto note : chord)
            pitches.insert (note + tonic);

    juce::StringArray names;
    for (const auto pitch : pitches)
        names.add (getNoteName (pitches, pitch));

    return "Scale: " + names.joinIntoString (" ");
}

// The factor of a playback-rate text: "3/4" -> 0.75, "2" -> 2; a malformed fraction is 1.
double parseRate (const juce::String& text)
{
    if (! text.containsChar ('/'))
        return text.getDoubleValue();

    juce::StringArray parts;
    parts.addTokens (text, "/", "");

    if (parts.size() != 2 || parts[1].getDoubleValue() == 0.0)
        return 1.0;

    return parts[0].getDoubleValue() / parts[1].getDoubleValue();
}
} // namespace

bool MainComponent::applyPlayButtonEnablement (bool hostPlaying)
{
    // The refresh and the transport both come here and record what they applied, so a host start
    // and stop that fall between two transport updates still re-enable the button. Enablement,
    // pill and text are set together: none of them can describe a state the others left.
    lastHostPlaying = hostPlaying;
    auto& shared = processor.getSharedState();
    const bool hostDrives = hostPlaying && shared.getDawSync();
    const bool enabled = ! hostDrives && shared.isComplete();
    const bool playing = processor.engine.playing.load();

    // The pill shows what the engine does, whoever started it; a click does what the pill shows.
    auto& playButton = containerComponent.playStopButton;
    playButton.setEnabled (enabled);
    playButton.setToggleState (playing, juce::dontSendNotification);
    playButton.setStatusMessage (makePlayStatusText (shared, enabled, hostDrives, playing));
    return enabled;
}

void MainComponent::refreshFromSharedState()
{
    auto& shared = processor.getSharedState();
    auto& engine = processor.engine;
    const auto complete = shared.isComplete();

    savePresetButton.setEnabled (complete);

    const auto dawSync = shared.getDawSync();
    applyPlayButtonEnablement (engine.hostPlaying.load());

    GridState gridState;
    gridState.cells = shared.getCellStates();
    gridState.rhythmicDisplacement = shared.getRhythmicDisplacement();
    gridState.fixedEndingPosition = processor.parameterState.state.getProperty (IDs::fixedEndingPosition, 0);
    gridState.fixedBeginningPosition = processor.parameterState.state.getProperty (IDs::fixedBeginningPosition, 0);
    gridState.mutedColumns = getMutedColumns (processor.parameterState);
    // A grid edit is written back one message turn after it was made. A refresh meanwhile that
    // finds the pattern as it last handed it over came from a write of something else (the
    // host's tempo, say): it leaves the edit alone. A changed pattern (a paste, a preset) wins.
    // (Markers and mutes live in the parameter tree, which the grid follows itself.)
    auto& grid = gridContainer.grid;
    const auto pattern = std::make_pair (gridState.cells, gridState.rhythmicDisplacement);
    if (! (grid.hasEditOnItsWay() && patternHandedOver == pattern))
        grid.setGridState (gridState, false);
    patternHandedOver = pattern;
    gridContainer.grid.setCurrentDivision (engine.currentDivision.load(), engine.playing.load());

    // Divisions, clave and swing. A value that is not stored (or not offered) shows nothing
    // selected rather than the last choice. A selector whose pick is still on its way to its
    // handler is left alone until the pick has arrived.
    using Picks = PendingSelectorPicks;
    const auto divisions = shared.getDivisions();

    if (divisions.isNotEmpty())
    {
        const auto count = shared.getNumDivisions();

        if (count != lastDivisionCount || divisions != lastClaveAndSwingDivisions || claveSelector == nullptr
            || swingSelector == nullptr || claveSelector->getNumItems() == 0 || swingSelector->getNumItems() == 0)
        {
            lastDivisionCount = count;
            refreshClaveAndSwingSelectors (divisions);
        }
    }

    pendingPicks.refresh (Picks::divisions, divisionsSelector, [&]
    {
        divisionsSelector.setSelectedId (divisions.isNotEmpty() ? divisionNames.indexOf (divisions) + 1 : 0,
                                         juce::dontSendNotification);
    });

    if (claveSelector != nullptr)
        pendingPicks.refresh (Picks::clave, *claveSelector, [&] { showClaveInSelector (*claveSelector, shared.getClave()); });

    if (swingSelector != nullptr)
        pendingPicks.refresh (Picks::swing, *swingSelector, [this] { showSwingAndMakeItFit(); });

    shakerButton.setToggleState (shared.getShaker(), juce::dontSendNotification);
    dawSyncButton.setToggleState (dawSync, juce::dontSendNotification);

    pendingPicks.refresh (Picks::harmony, harmonySelector, [&] { selectHarmonyItem (shared.getHarmonicTypeId()); });

    auto& presetBox = presetSelector.comboBox;
    const auto userPreset = presetload::isUserPresetLoaded (shared);

    pendingPicks.refresh (Picks::preset, presetBox, [&] { presetBox.showLoadedPreset (shared.getPreset(), shared.isDirty(), userPreset); });

    // Only a user preset has a file to delete; of a factory preset and a user file with the
    // same name, the one loaded counts.
    deletePresetButton.setEnabled (userPreset);

    pendingPicks.refresh (Picks::tonic, tonicSelector, [&] { tonicSelector.setSelectedId (shared.getTonic() + 1, juce::dontSendNotification); });

    updateTuningButtonText();
    tempoMultiplierSelector.setEnabled (dawSync);

    if (! dawSync)
    {
        bpmSlider.setValue (shared.getBpm(), juce::sendNotificationAsync);
    }
    else
    {
        // The host's tempo times the playback rate; the slider's handler stores it, rounded.
        const auto rate = shared.getTempoMultiplier();

        pendingPicks.refresh (Picks::tempoMultiplier, tempoMultiplierSelector,
                              [&] { tempoMultiplierSelector.setText (rate, juce::dontSendNotification); });

        bpmSlider.setValue (parseRate (rate) * shared.getDawBpm(), juce::sendNotificationAsync);
    }

    scaleLabel.setText (makeScaleText (shared.getTonic(), shared.getChords()), juce::dontSendNotification);

    updateBpmControl();
    refreshHoveredStatus();
    repaint();

    if (pendingPicks.wantsLaterRefresh())
    {
        // Posted after the held-back picks' reports, so it runs once they have arrived.
        juce::MessageManager::callAsync ([weakThis = juce::WeakReference<MainComponent> (this),
                                          ticket = pendingPicks.takeTicket()]
        {
            if (auto* self = weakThis.get())
            {
                self->pendingPicks.turnPassed (ticket);
                self->refreshFromSharedState();
                self->pendingPicks.laterRefreshDone();
            }
        });
    }
}

void MainComponent::showSwingAndMakeItFit()
{
    auto& shared = processor.getSharedState();
    const auto stored = shared.getSwing();
    auto id = findSwingItemId (*swingSelector, stored);

    // A stored swing these beats do not offer (a pasted or foreign state) gets what a rebuild of
    // the selector would choose, in the state too: playback follows what the selector shows.
    if (id == 0 && stored.isNotEmpty())
    {
        const auto* entry = findClaveEntry (shared.getDivisions());
        const auto threePulse = entry != nullptr && entry->threePulseBeats;

        if (const auto choice = chooseSwing (*swingSelector, stored, shared.getLastUsedSwing (threePulse), threePulse);
            choice.swing.isNotEmpty())
        {
            id = findSwingItemId (*swingSelector, choice.swing);

            // Written on a later turn: a paste or a load may be half way through replacing the
            // state (its divisions still to come), and while the editor is being built nothing
            // may be written. The same document always gets the same swing, so this is no edit.
            if (! pendingPicks.isLaterRefresh() || shared.setterSuppressionCount.load() > 0)
            {
                pendingPicks.requestLaterRefresh();
            }
            else
            {
                ++shared.dirtySuppressionCount;
                const juce::ScopeGuard lower { [&shared] { --shared.dirtySuppressionCount; } };
                shared.setSwing (choice.swing);
            }
        }
    }

    swingSelector->setSelectedId (id, juce::dontSendNotification);
}

void MainComponent::refreshFromParameterState()
{
    const auto scheme = processor.parameterState.getColourScheme();

    // The first call comes from the constructor: the window is being built in this scheme. Taking
    // it for a change would rebuild the window, whose constructor would do the same, for ever.
    if (lastColourScheme.isEmpty())
    {
        lastColourScheme = scheme;
        return;
    }

    if (scheme == lastColourScheme || processor.getSharedState().dirtySuppressionCount.load() > 0)
        return;

    lastColourScheme = scheme;

    // The change may come from a control inside this window, and the editor answers it by
    // replacing this window: report it once that control's handler has returned.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<MainComponent> (this)]
    {
        if (auto* self = weakThis.get(); self != nullptr && self->onColourSchemeChanged)
        {
            const auto callback = self->onColourSchemeChanged;
            callback();
        }
    });
}

void MainComponent::updateTuningButtonText()
{
    auto& shared = processor.getSharedState();
    const auto text = shared.getTuningEnabled() ? shared.getTuningPreset() : juce::String ("Default");

    if (text != tuningButton.getButtonText())
    {
        tuningButton.setButtonText (text);
        tuningButton.repaint();
    }
}
