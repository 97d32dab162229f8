// Opening the harmony editor from the harmony selector, and taking the harmony it confirms.

#include "MainComponent.h"

#include "HarmonyItems.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "music/Identifiers.h"
#include "processor/HarmonyPresetLibrary.h"
#include "processor/SharedState.h"

namespace
{
// Makes newId the harmony in use and folds the rows for fewer chords. When it already is, its
// file has just been rewritten: the rows are still those of the old chords, so they count as
// the old chord count, and whatever shows or plays the harmony has to read it again.
void takeHarmony (SharedState& state, const juce::String& newId)
{
    const auto cells = state.getCellStates();
    const auto rewritten = newId == state.getHarmonicTypeId();
    const auto oldCount = rewritten && ! cells.empty() ? (int) cells.size() : state.getNumChords();

    state.setHarmonicTypeId (newId);

    if (const auto newCount = state.getNumChords(); newCount != oldCount)
        state.setCellStates (remapCellRows (cells, oldCount, newCount));
    else if (rewritten)
        state.state.sendPropertyChangeMessage (IDs::harmonicTypeId);
}
} // namespace

void MainComponent::harmonyPresetsChanged (const juce::String& writtenId)
{
    auto& shared = processor.getSharedState();

    // Rewriting the harmony in use confirms it anew, as choosing it does.
    if (writtenId.isNotEmpty() && writtenId == shared.getHarmonicTypeId() && ! getCustomHarmonyChords (writtenId).empty())
        takeHarmony (shared, writtenId);

    rebuildHarmonySelector();
    selectHarmonyItem (shared.getHarmonicTypeId());
}

void MainComponent::showHarmonyEditor()
{
    auto& shared = processor.getSharedState();
    harmonyEditorState.clear();

    const auto id = shared.getHarmonicTypeId();
    if (const auto chords = shared.getChords(); ! chords.empty())
    {
        // The last chord goes to slot 0, as in the grid's rows; notes come sorted, once each.
        harmonyEditorState.fillSlots (chords);
        harmonyEditorState.selectedSlot = 0;
        // The keyboard opens on the chord of the selected slot, so a first key edits that chord
        // instead of replacing it.
        const auto& first = harmonyEditorState.chordSlots[0];
        harmonyEditorState.selectedNotes = { first.begin(), first.end() };

        if (id.startsWith ("custom_"))
        {
            harmonyEditorState.presetId = id;
            harmonyEditorState.presetName = shared.findCustomHarmonyName (id);
        }
    }

    auto dialog = std::make_unique<HarmonyEditorDialog> (harmonyEditorState, processor);

    // Notes played into the editor must not light the scale graph.
    if (scaleRadialGraph != nullptr)
    {
        scaleRadialGraph->notesSuspended = true;
        scaleRadialGraph->clearSoundingNotes();
    }

    const juce::WeakReference<MainComponent> weakThis (this);
    dialog->onHarmonySelected = [weakThis] (const juce::String& newId)
    {
        auto* self = weakThis.get();
        if (self == nullptr)
            return;

        // The editor hands over only what it has just read or written; an id whose file is gone
        // meanwhile would leave the grid without chords.
        if (getCustomHarmonyChords (newId).empty())
            return;

        takeHarmony (self->processor.getSharedState(), newId);
        self->rebuildHarmonySelector();
        self->selectHarmonyItem (newId);
    };

    dialog->setTopLeftPosition ((getWidth() - dialog->getWidth()) / 2, (getHeight() - dialog->getHeight()) / 2);
    auto overlay = std::make_unique<Dialog::Overlay> (std::move (dialog), true);

    // However the editor goes (Close, Select, Escape, a click outside, a replacement), the list
    // shows the presets as they are now and the scale graph shows notes again, unless another
    // harmony editor has taken its place.
    overlay->onClose = [weakThis, shown = overlay.get()]
    {
        auto* self = weakThis.get();
        if (self == nullptr)
            return;

        self->rebuildHarmonySelector();
        self->selectHarmonyItem (self->processor.getSharedState().getHarmonicTypeId());

        if (self->scaleRadialGraph == nullptr)
            return;
        const auto* current = self->getOverlay();
        if (current != nullptr && current != shown && dynamic_cast<HarmonyEditorDialog*> (current->getDialog()) != nullptr)
            return;
        self->scaleRadialGraph->notesSuspended = false;
    };

    showOverlay (std::move (overlay));
    selectHarmonyItem (shared.getHarmonicTypeId());
}
