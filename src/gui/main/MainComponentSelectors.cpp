// The selector reactions, the clave and swing selectors, the harmony selector, the divisions
// change and the custom clave dialog. Every handler writes into the active shared state; the
// state refresh then shows the result.

#include "MainComponent.h"

#include "gui/main/ApplyClaveToCells.h"
#include "gui/main/ClaveAndSwingItems.h"
#include "gui/main/CustomClaveDialog.h"
#include "gui/main/DivisionsChange.h"
#include "gui/main/HarmonyItems.h"
#include "gui/main/MessageDialog.h"
#include "gui/main/PatternTexts.h"
#include "gui/main/PresetLoad.h"
#include "music/ClaveMap.h"
#include "music/Constants.h"
#include "music/HarmonicTypes.h"
#include "music/Identifiers.h"
#include "processor/HarmonyPresetLibrary.h"
#include "processor/PresetStorage.h"
#include "processor/SharedState.h"

namespace
{
// Tells the user why a choice was not taken: a dialog with one button over the window.
void showNotice (MainComponent& window, const juce::String& title, const juce::String& message)
{
    auto dialog = std::make_unique<MessageDialog> (title, message, "OK", juce::String());
    dialog->setSize (380, 180); // room for a message of two or three lines at the dialog font
    dialog->setTopLeftPosition ((window.getWidth() - dialog->getWidth()) / 2, (window.getHeight() - dialog->getHeight()) / 2);
    window.showOverlay (std::make_unique<Dialog::Overlay> (std::move (dialog), true));
}
} // namespace

//==============================================================================
void MainComponent::rebuildHarmonySelector()
{
    fillHarmonyItems (harmonySelector, getHarmonyPresetNames());
}

void MainComponent::selectHarmonyItem (const juce::String& harmonicTypeId)
{
    const auto isUserHarmony = harmonicTypeId.startsWith ("custom_");
    const auto presetName = isUserHarmony ? processor.getSharedState().findCustomHarmonyName (harmonicTypeId)
                                          : juce::String();

    if (const auto id = findHarmonyItemId (harmonySelector, harmonicTypeId, presetName); id > 0)
        harmonySelector.setSelectedId (id, juce::dontSendNotification);
    else if (isUserHarmony)
        harmonySelector.setText (presetName.isNotEmpty() ? presetName : juce::String ("Missing harmony"),
                                 juce::dontSendNotification);
    else
        harmonySelector.setSelectedId (0, juce::dontSendNotification);
}

void MainComponent::harmonyChanged()
{
    pendingPicks.arrived (PendingSelectorPicks::harmony, harmonySelector);
    const auto id = harmonySelector.getSelectedId();

    if (id == customHarmonyItemId)
    {
        showHarmonyEditor();
        return;
    }

    if (id < 1)
        return;

    auto& shared = processor.getSharedState();
    const auto oldCount = shared.getNumChords();
    juce::String newId;

    if (id > harmonicTypeNames.size())
    {
        const auto name = harmonySelector.getText();
        ChordList chords;

        // An unreadable preset must not wipe the grid: keep the harmony and the cells.
        if (! loadHarmonyPreset (name, newId, chords) || newId.isEmpty() || chords.empty())
        {
            selectHarmonyItem (shared.getHarmonicTypeId());
            showNotice (*this, "Harmony Not Loaded",
                        "The harmony \"" + name + "\" could not be read. The current harmony is kept.");
            return;
        }
    }
    else
    {
        newId = harmonicTypeIds[id - 1];
    }

    const auto cells = shared.getCellStates();
    shared.setHarmonicTypeId (newId);

    if (const auto newCount = shared.getNumChords(); newCount != oldCount)
        shared.setCellStates (remapCellRows (cells, oldCount, newCount));
}

//==============================================================================
void MainComponent::refreshClaveAndSwingSelectors (const juce::String& divisions)
{
    // Building the selectors writes the state, whose refresh would ask for them again.
    if (rebuildingClaveAndSwing)
        return;

    const juce::ScopedValueSetter<bool> guard (rebuildingClaveAndSwing, true);
    auto builtFor = divisions;

    if (findClaveEntry (divisions) == nullptr && ! divisionNames.isEmpty())
    {
        // A divisions text from a damaged or foreign state: start over from the first choice.
        builtFor = divisionNames[0];
        lastDivisionCount = divisionschange::parseDivisionCount (builtFor);
        lastClaveAndSwingDivisions = builtFor;
        auto& shared = processor.getSharedState();
        shared.setDivisions (builtFor);
        shared.setClave ({});
        shared.setSwing ({});
        divisionsSelector.setSelectedId (1, juce::dontSendNotification);
    }

    lastClaveAndSwingDivisions = builtFor;
    createClaveSelector (builtFor);
    createSwingSelector (builtFor);
    resized();
    repaint();
}

void MainComponent::createClaveSelector (const juce::String& divisions)
{
    auto selector = std::make_unique<StatusMessageWrapper<juce::ComboBox>> (juce::String());
    selector->setStatusMessage ("Select *clave* pattern shown as black lines on the *grid*");
    selector->setTextWhenNothingSelected ("Select Clave");
    selector->setTitle ("Clave");
    fillClaveItems (*selector, divisions);

    if (claveSelector != nullptr)
        removeChildComponent (claveSelector.get());

    claveSelector = std::move (selector);
    pendingPicks.forget (PendingSelectorPicks::clave);
    addAndMakeVisible (*claveSelector);
    claveSelector->onChange = [this] { claveChanged(); };

    // A single pattern is chosen at once. Outside a preset load that choice is stored (and the
    // grid re-laid), unless the state holds it already: merely opening the editor changes nothing.
    if (claveSelector->getNumItems() == 2)
    {
        auto& shared = processor.getSharedState();
        const auto alreadyStored = findClaveItemId (*claveSelector, shared.getClave()) == claveSelector->getItemId (0);
        const auto loading = shared.dirtySuppressionCount.load() > 0;
        claveSelector->setSelectedItemIndex (0, loading || alreadyStored ? juce::dontSendNotification
                                                                         : juce::sendNotificationAsync);
    }
}

void MainComponent::createSwingSelector (const juce::String& divisions)
{
    auto selector = std::make_unique<StatusMessageWrapper<juce::ComboBox>> (juce::String());
    selector->setStatusMessage ("Set *swing ratio* (micro-rhythmic durations of divisions within the beat)");
    selector->setTitle ("Swing");
    fillSwingItems (*selector, divisions);

    if (swingSelector != nullptr)
        removeChildComponent (swingSelector.get());

    swingSelector = std::move (selector);
    pendingPicks.forget (PendingSelectorPicks::swing);
    addAndMakeVisible (*swingSelector);

    auto& shared = processor.getSharedState();
    const auto* entry = findClaveEntry (divisions);
    const auto threePulse = entry != nullptr && entry->threePulseBeats;
    const auto choice = chooseSwing (*swingSelector, shared.getSwing(), shared.getLastUsedSwing (threePulse), threePulse);

    if (choice.swing.isNotEmpty())
    {
        swingSelector->setSelectedId (findSwingItemId (*swingSelector, choice.swing), juce::dontSendNotification);

        if (choice.store)
            shared.setSwing (choice.swing);
    }

    swingSelector->onChange = [this] { swingChanged(); };
}

void MainComponent::claveChanged()
{
    if (claveSelector == nullptr)
        return;

    pendingPicks.arrived (PendingSelectorPicks::clave, *claveSelector);
    const auto id = claveSelector->getSelectedId();

    if (id == customClaveItemId)
    {
        showCustomClaveDialog();
        return;
    }

    if (id < 1)
        return;

    auto& shared = processor.getSharedState();
    shared.setClave (claveSelector->getText());
    applyClaveToStoredCells (shared);
    shared.setRhythmicDisplacement (0);
    repaint();
}

void MainComponent::swingChanged()
{
    if (swingSelector == nullptr)
        return;

    pendingPicks.arrived (PendingSelectorPicks::swing, *swingSelector);

    if (swingSelector->getSelectedId() < 1)
        return;

    auto& shared = processor.getSharedState();
    const auto swing = swingSelector->getText().removeCharacters (":");
    shared.setSwing (swing);

    if (const auto* entry = findClaveEntry (shared.getDivisions()))
        shared.setLastUsedSwing (entry->threePulseBeats, swing);
}

//==============================================================================
void MainComponent::showCustomClaveDialog()
{
    auto& shared = processor.getSharedState();

    // "Custom Clave..." is an action, not a value: show the stored clave again.
    if (claveSelector != nullptr)
        showClaveInSelector (*claveSelector, shared.getClave());

    auto dialog = std::make_unique<CustomClaveDialog> (shared.getNumDivisions());
    auto* shown = dialog.get();

    dialog->onButton1Clicked = [weakThis = juce::WeakReference<MainComponent> (this), shown]
    {
        auto* self = weakThis.get();
        if (self == nullptr)
            return true;

        auto& state = self->processor.getSharedState();

        // The divisions may have changed while the dialog was open: ask again for the new length.
        if (const auto count = state.getNumDivisions(); count != shown->getRequiredLength())
        {
            shown->lengthChanged (count);
            return false;
        }

        const auto pattern = shown->getPattern();
        if (pattern.isEmpty())
            return false;

        state.setClave (pattern);
        applyClaveToStoredCells (state);
        state.setRhythmicDisplacement (0);

        if (self->claveSelector != nullptr)
            self->claveSelector->setText (pattern, juce::dontSendNotification);

        self->repaint();
        return true;
    };

    dialog->setTopLeftPosition ((getWidth() - CustomClaveDialog::width) / 2, (getHeight() - dialog->getHeight()) / 2);
    showOverlay (std::make_unique<Dialog::Overlay> (std::move (dialog), true));
}

//==============================================================================
void MainComponent::divisionsChanged()
{
    pendingPicks.arrived (PendingSelectorPicks::divisions, divisionsSelector);
    const auto selected = divisionsSelector.getSelectedId();
    const auto text = selected >= 1 && selected <= divisionNames.size() ? divisionNames[selected - 1]
                                                                         : divisionsSelector.getText();
    const auto n = divisionschange::parseDivisionCount (text);

    auto& shared = processor.getSharedState();
    const auto cells = shared.getCellStates();
    const auto accent = processor.parameterState.state.getProperty (IDs::accentPattern).toString();
    const auto tie = processor.parameterState.state.getProperty (IDs::tiePattern).toString();
    const auto oldClave = shared.getClave();

    shared.setClave ({});
    shared.setDivisions (text);

    // The refresh that the divisions write ran has rebuilt the selectors when the count changed;
    // a change of beat size at the same count ("12 (4x3)" to "12 (3x4)") still needs it.
    if (n >= 0 && lastClaveAndSwingDivisions != text)
    {
        lastDivisionCount = shared.getNumDivisions();
        refreshClaveAndSwingSelectors (text);
    }

    if (n > 0 && ! cells.empty())
        shared.setCellStates (divisionschange::relayRows (cells, n));

    storeAccentPattern (processor.parameterState, repeatPatternToLength (accent, n));
    storeTiePattern (processor.parameterState, repeatPatternToLength (tie, n));
    shared.setRhythmicDisplacement (0);

    if (claveSelector != nullptr)
    {
        juce::StringArray items;
        for (int i = 0; i < claveSelector->getNumItems(); ++i)
            if (const auto id = claveSelector->getItemId (i); id != 0 && id != customClaveItemId)
                items.add (claveSelector->getItemText (i));

        using Action = divisionschange::ClaveFollowUp::Action;
        const auto followUp = divisionschange::followClave (oldClave, items, shared.getNumDivisions());

        if (followUp.action == Action::showText)
        {
            shared.setClave (followUp.clave);
            applyClaveToStoredCells (shared);
            claveSelector->setText (followUp.clave, juce::dontSendNotification);
        }
        else if (const auto id = findClaveItemId (*claveSelector, followUp.clave);
                 followUp.action == Action::selectItem && id > 0)
        {
            // The clave handler stores it and re-lays the grid once this handler has returned.
            claveSelector->setSelectedId (id, juce::sendNotificationAsync);
        }
        else
        {
            claveSelector->setSelectedId (0, juce::dontSendNotification);

            if (claveSelector->isShowing())
            {
                claveSelector->grabKeyboardFocus();
                claveSelector->showPopup();
            }
        }
    }

    processor.engine.refreshFromState();
}

//==============================================================================
void MainComponent::tempoChanged()
{
    auto& shared = processor.getSharedState();

    // The refresh hands the slider the stored tempo, and its notification arrives a turn later.
    // Writing back a tempo the state already reads (the default of a state without "bpm") would
    // run every refresh once more, and that refresh puts back the stored value into a selector
    // whose user choice is still on its way to its handler: the choice would be lost.
    if (const auto bpm = juce::roundToInt (bpmSlider.getValue()); bpm != shared.getBpm())
        shared.setBpm (bpm);
}

void MainComponent::tonicChanged()
{
    pendingPicks.arrived (PendingSelectorPicks::tonic, tonicSelector);
    if (const int id = tonicSelector.getSelectedId(); id > 0)
        processor.getSharedState().setTonic (id - 1);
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

    // The playback rate starts at 1 whenever sync is switched on.
    if (! wasOn && on)
        shared.setTempoMultiplier ("1");
}

void MainComponent::tempoMultiplierChanged()
{
    pendingPicks.arrived (PendingSelectorPicks::tempoMultiplier, tempoMultiplierSelector);
    processor.getSharedState().setTempoMultiplier (tempoMultiplierSelector.getText());
}

void MainComponent::presetChosen()
{
    auto& box = presetSelector.comboBox;
    pendingPicks.arrived (PendingSelectorPicks::preset, box);
    const auto text = box.getText();

    if (text.isEmpty())
        return;

    // Items name their file; a user preset may carry a factory preset's name.
    const auto itemId = box.getSelectedId();
    const auto source = itemId > getFactoryPresetNames().size() ? presetload::Source::user
                        : itemId > 0                    ? presetload::Source::factory
                                                        : presetload::Source::byName;

    if (const auto loaded = presetload::loadPreset (processor, text, source); loaded.failed())
    {
        const auto& shared = processor.getSharedState();
        box.showLoadedPreset (shared.getPreset(), shared.isDirty(), presetload::isUserPresetLoaded (shared));
        showNotice (*this, "Preset Not Loaded", loaded.getErrorMessage());
    }
}
