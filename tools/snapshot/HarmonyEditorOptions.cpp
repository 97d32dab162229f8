// Snapshot options for the harmony editor: the editor over the main window, editing a saved
// harmony of three chords, its save dialog and the question before unsaved chords go.

#include "SnapshotOptions.h"

#include "gui/framework/DialogOverlay.h"
#include "gui/panels/harmony/HarmonyEditorDialog.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SharedState.h"

namespace
{
HarmonyEditorDialog* openHarmonyEditor (SnapshotContext& c)
{
    // The tool runs with a private settings folder, so the preset is the only one.
    const juce::String id { "custom_1700000000000" };
    if (HarmonyPresetWriter::save ("Jazz Trio", id, { { 2, 5, 9 }, { 7, 11, 2, 5 }, { 0, 4, 7, 11 } }).failed())
        return nullptr;

    c.processor.getSharedState().setHarmonicTypeId (id);
    c.main->showHarmonyEditor();
    auto* overlay = c.main->getOverlay();
    return overlay != nullptr ? dynamic_cast<HarmonyEditorDialog*> (overlay->getDialog()) : nullptr;
}

juce::String showEditor (SnapshotContext& c)
{
    return openHarmonyEditor (c) != nullptr ? juce::String() : juce::String ("the harmony editor did not open");
}

juce::String showSaveDialog (SnapshotContext& c)
{
    auto* editor = openHarmonyEditor (c);
    if (editor == nullptr)
        return "the harmony editor did not open";
    editor->onSaveClicked();
    return editor->getNestedOverlay() != nullptr ? juce::String() : juce::String ("the save dialog did not open");
}

juce::String showDiscardQuestion (SnapshotContext& c)
{
    auto* editor = openHarmonyEditor (c);
    if (editor == nullptr)
        return "the harmony editor did not open";
    editor->getKeyboard().setSelectedNotes ({ 0, 3, 7 });
    if (editor->confirmClose())
        return "the editor had nothing unsaved to ask about";
    return editor->getNestedOverlay() != nullptr ? juce::String() : juce::String ("the question did not open");
}

const RegisterSnapshotChoice harmonyEditor { "--dialog", "harmony-editor", showEditor };
const RegisterSnapshotChoice harmonySave { "--dialog", "harmony-save", showSaveDialog };
const RegisterSnapshotChoice harmonyDiscard { "--dialog", "harmony-discard", showDiscardQuestion };
} // namespace
