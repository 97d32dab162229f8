// The selector reactions, the clave and swing selectors, the harmony selector, the divisions
// change and the custom clave dialog.
//
// Placeholder bodies: each control writes its value into the active shared state. The full
// reactions replace them.

#include "MainComponent.h"

#include "engine/MelodyProcessor.h"
#include "music/ClaveMap.h"
#include "music/Constants.h"
#include "music/SwingPatterns.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"
#include "processor/SharedState.h"

void MainComponent::rebuildHarmonySelector()
{
    harmonySelector.clear (juce::dontSendNotification);
    for (int i = 0; i < harmonicTypeNames.size(); ++i)
        harmonySelector.addItem (harmonicTypeNames[i], i + 1);
}

void MainComponent::selectHarmonyItem (const juce::String& harmonicTypeId)
{
    harmonySelector.setSelectedId (harmonicTypeIds.indexOf (harmonicTypeId) + 1, juce::dontSendNotification);
}

void MainComponent::refreshClaveAndSwingSelectors (const juce::String& divisions)
{
    if (findClaveEntry (divisions) == nullptr)
        return;
    createClaveSelector (divisions);
    createSwingSelector (divisions);
    resized();
}

void MainComponent::createClaveSelector (const juce::String& divisions)
{
    claveSelector = std::make_unique<StatusMessageWrapper<juce::ComboBox>> (juce::String());
    claveSelector->setStatusMessage ("Select *clave* pattern shown as black lines on the *grid*");
    if (const auto* entry = findClaveEntry (divisions))
        for (int i = 0; i < entry->patterns.size(); ++i)
            claveSelector->addItem (entry->patterns[i], i + 1);
    claveSelector->onChange = [this] { claveChanged(); };
    addAndMakeVisible (*claveSelector);
}

void MainComponent::createSwingSelector (const juce::String& divisions)
{
    swingSelector = std::make_unique<StatusMessageWrapper<juce::ComboBox>> (juce::String());
    swingSelector->setStatusMessage ("Set *swing ratio* (micro-rhythmic durations of divisions within the beat)");
    const auto& patterns = getSwingPatternsFor (divisions);
    for (int i = 0; i < patterns.size(); ++i)
        swingSelector->addItem (patterns[i], i + 1);
    swingSelector->onChange = [this] { swingChanged(); };
    addAndMakeVisible (*swingSelector);
}

void MainComponent::showCustomClaveDialog() {}

void MainComponent::tempoChanged()
{
    processor.getSharedState().setBpm (juce::roundToInt (bpmSlider.getValue()));
}

void MainComponent::tonicChanged()
{
    if (const int id = tonicSelector.getSelectedId(); id > 0)
        processor.getSharedState().setTonic (id - 1);
}

void MainComponent::harmonyChanged()
{
    if (const int id = harmonySelector.getSelectedId(); id > 0)
        processor.getSharedState().setHarmonicTypeId (harmonicTypeIds[id - 1]);
}

void MainComponent::divisionsChanged()
{
    if (const int id = divisionsSelector.getSelectedId(); id > 0)
        processor.getSharedState().setDivisions (divisionNames[id - 1]);
}

void MainComponent::swingChanged()
{
    if (swingSelector != nullptr && swingSelector->getText().isNotEmpty())
        processor.getSharedState().setSwing (swingSelector->getText());
}

void MainComponent::claveChanged()
{
    if (claveSelector != nullptr && claveSelector->getText().isNotEmpty())
        processor.getSharedState().setClave (claveSelector->getText());
}

void MainComponent::shakerClicked()
{
    processor.getSharedState().setShaker (shakerButton.getToggleState());
}

void MainComponent::dawSyncClicked()
{
    auto& shared = processor.getSharedState();
    const bool wasOn = shared.getDawSync();
    const bool on = dawSyncButton.getToggleState();
    shared.setDawSync (on);
    if (! wasOn && on)
        shared.setTempoMultiplier ("1");
}

void MainComponent::tempoMultiplierChanged()
{
    processor.getSharedState().setTempoMultiplier (tempoMultiplierSelector.getText());
}

void MainComponent::presetChosen()
{
    auto name = presetSelector.comboBox.getText().trimEnd();
    if (name.isEmpty())
        return;
    if (name.endsWith (" *"))
        name = name.dropLastCharacters (2);

    {
        auto& shared = processor.getSharedState();
        const ScopedPresetLoad load (processor, shared, name);
        const bool sync = processor.isInstanceSyncEnabled();
        auto tree = loadFactoryPreset (name);
        if (! tree.isValid())
            tree = loadUserPreset (name);
        processor.loadState (tree, true, sync);
        processor.engine.refreshFromState();
    }

    auto& shared = processor.getSharedState();
    shared.setPreset (name);
    shared.setDirty (false);
}
