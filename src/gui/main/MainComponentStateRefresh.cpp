// How the main window follows the active shared state and the parameter tree.
//
// Placeholder bodies: a plain refresh of what the window's controls show. The full refresh
// with dirty tracking replaces them.

#include "MainComponent.h"

#include "gui/main/PatternTexts.h"
#include "music/ClaveMap.h"
#include "music/Constants.h"
#include "music/Identifiers.h"
#include "processor/SharedState.h"

void MainComponent::refreshFromSharedState()
{
    auto& shared = processor.getSharedState();

    tonicSelector.setSelectedId (shared.getTonic() + 1, juce::dontSendNotification);
    selectHarmonyItem (shared.getHarmonicTypeId());

    const auto divisions = shared.getDivisions();
    divisionsSelector.setSelectedId (divisionNames.indexOf (divisions) + 1, juce::dontSendNotification);
    if (const int count = shared.getNumDivisions(); count != lastDivisionCount)
    {
        lastDivisionCount = count;
        refreshClaveAndSwingSelectors (divisions);
    }
    if (claveSelector != nullptr)
        claveSelector->setText (shared.getClave(), juce::dontSendNotification);
    if (swingSelector != nullptr)
        swingSelector->setText (shared.getSwing(), juce::dontSendNotification);

    dawSyncButton.setToggleState (shared.getDawSync(), juce::dontSendNotification);
    tempoMultiplierSelector.setEnabled (shared.getDawSync());
    tempoMultiplierSelector.setSelectedId (tempoMultipliers.indexOf (shared.getTempoMultiplier()) + 1, juce::dontSendNotification);
    bpmSlider.setValue (shared.getBpm(), juce::dontSendNotification);
    updateBpmControl();
    updateTuningButtonText();

    auto preset = shared.getPreset();
    if (preset.isNotEmpty() && shared.isDirty())
        preset << " *";
    presetSelector.comboBox.setText (preset, juce::dontSendNotification);

    auto& playButton = containerComponent.playStopButton;
    playButton.setEnabled (shared.isComplete() && ! (processor.engine.hostPlaying.load() && shared.getDawSync()));

    GridState gridState;
    gridState.cells = shared.getCellStates();
    gridState.rhythmicDisplacement = shared.getRhythmicDisplacement();
    gridState.fixedBeginningPosition = processor.parameterState.state.getProperty (IDs::fixedBeginningPosition);
    gridState.fixedEndingPosition = processor.parameterState.state.getProperty (IDs::fixedEndingPosition);
    gridState.mutedColumns = getMutedColumns (processor.parameterState);
    gridContainer.grid.setGridState (gridState, false);
    gridContainer.grid.setCurrentDivision (processor.engine.currentDivision.load(), processor.engine.playing.load());

    repaint();
}

void MainComponent::refreshFromParameterState()
{
    const auto scheme = processor.parameterState.getColourScheme();
    if (scheme == lastColourScheme || processor.getSharedState().dirtySuppressionCount.load() >= 1)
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
    tuningButton.setButtonText (shared.getTuningEnabled() && shared.getTuningPreset().isNotEmpty() ? shared.getTuningPreset()
                                                                                                   : juce::String ("12-TET"));
}
