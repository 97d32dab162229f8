// Saving and deleting harmony preset files from the harmony editor, and the dialogs it shows
// over itself for that.

#include "gui/panels/harmony/HarmonyEditorDialog.h"

#include "gui/framework/DialogOverlay.h"
#include "gui/main/MessageDialog.h"
#include "gui/panels/harmony/HarmonyEditorState.h"
#include "gui/panels/harmony/SaveHarmonyPresetDialog.h"
#include "processor/HarmonyPresetLibrary.h"
#include "processor/HarmonyPresetWriter.h"
#include "music/StyleIdentifiers.h"

void HarmonyEditorDialog::onSaveClicked()
{
    // Fewer than two chords are not saved, and a pending Select is called off with it.
    if (state.getSlotCount() < 2)
    {
        selectAfterSave = false;
        return;
    }

    // Taken now and copied into the handler, so the chords saved are those held when Save was
    // clicked.
    const auto chords = state.getChordsInSlotOrder();
    auto dialog = std::make_unique<SaveHarmonyPresetDialog> (state.presetName);
    auto* saveDialog = dialog.get();
    fitInside (*dialog);

    dialog->onButton1Clicked = [this, chords, saveDialog]
    {
        const auto name = saveDialog->getPresetName();
        // A name the writer rejects returns false, which leaves the save dialog open for another
        // try.
        if (HarmonyPresetWriter::checkName (name).failed())
            return false;

        // Returns true at once, even when confirmThenSave opens a question of its own.
        confirmThenSave (name, chords);
        return true;
    };
    // Cancelled: a "Select" that asked for the name is cancelled with it.
    dialog->onButton2Clicked = [this] { selectAfterSave = false; };

    showNestedDialog (std::move (dialog));
}

void HarmonyEditorDialog::confirmThenSave (const juce::String& name, const std::vector<std::vector<int>>& chords)
{
    // Only a different name that already exists asks about overwriting; saving under the name
    // being edited does not.
    if (name != state.presetName && HarmonyPresetWriter::exists (name))
    {
        askThenSave ("Preset Exists", "A harmony preset with this name already exists. Do you want to overwrite it?",
                     name, chords);
        return;
    }

    // Saving back under the same name asks only when the file holds more chords than the six slots
    // keep.
    if (name == state.presetName && state.getChordsLostBySave() > 0)
    {
        const auto lost = state.getChordsLostBySave();
        askThenSave ("Chords Will Be Lost",
                     "\"" + name + "\" holds " + juce::String (state.savedChordCount) + " chords, of which the editor shows six. "
                         + "Saving it drops the other " + juce::String (lost) + (lost == 1 ? " chord" : " chords")
                         + ". Do you want to save it?",
                     name, chords);
        return;
    }

    saveHarmonyPresetWithName (name, chords);
}

void HarmonyEditorDialog::askThenSave (const juce::String& title, const juce::String& message, const juce::String& name,
                                       const std::vector<std::vector<int>>& chords)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::InfoIcon)
                       .withTitle (title)
                       .withMessage (message)
                       .withButton ("Yes")
                       .withButton ("No")
                       .withAssociatedComponent (this);

    // The answer may come after the editor is gone, so the callback holds a weak reference and
    // then does nothing. Answer 1 is Yes, the first button; No calls off a pending Select.
    juce::AlertWindow::showAsync (options, [weakThis = juce::WeakReference<HarmonyEditorDialog> (this), name, chords] (int answer)
    {
        auto* editor = weakThis.get();
        if (editor == nullptr)
            return;

        editor->pendingQuestion = nullptr;
        if (answer == 1)
            editor->saveHarmonyPresetWithName (name, chords);
        else
            editor->selectAfterSave = false;
    });

    // The alert is built at once on the message thread; keep it so the editor can take it away.
    pendingQuestion = juce::Component::getCurrentlyModalComponent();
}

juce::String HarmonyEditorDialog::chooseIdForSave (const juce::String& name) const
{
    // Saving under the preset being edited keeps its id.
    if (name == state.presetName && state.presetId.isNotEmpty())
        return state.presetId;

    // Projects, presets and other instances refer to an overwritten preset by its id: keep it.
    juce::String existingId;
    std::vector<std::vector<int>> ignored;
    if (name != state.presetName && loadHarmonyPreset (name, existingId, ignored) && existingId.isNotEmpty())
        return existingId;

    // Any other name gets a new id from the writer.
    return HarmonyPresetWriter::chooseId ({}, {}, name);
}

bool HarmonyEditorDialog::saveHarmonyPresetWithName (const juce::String& rawName, const std::vector<std::vector<int>>& chords)
{
    // Id, file, state and list all use the trimmed name, so they agree.
    const auto name = rawName.trim();
    const auto id = chooseIdForSave (name);

    if (const auto result = HarmonyPresetWriter::save (name, id, chords); result.failed())
    {
        selectAfterSave = false;
        showMessage ("Could Not Save", result.getErrorMessage());
        return false;
    }

    state.presetId = id;
    state.presetName = name;
    state.markSaved (chords);

    // Rebuilt so a new name appears, then selected without loading it.
    refreshPresetList();
    selectPresetInList (name);
    updateButtonStates();

    // A Select that waited for this save finishes here.
    if (selectAfterSave)
        handOverHarmony();

    return true;
}

void HarmonyEditorDialog::onDeleteClicked()
{
    if (state.presetName.isEmpty())
        return;

    auto dialog = std::make_unique<MessageDialog> ("Confirm Delete", "Delete " + state.presetName + "?");
    dialog->setSize (nestedMessageWidth, nestedMessageHeight);
    fitInside (*dialog);
    dialog->onButton1Clicked = [this]
    {
        deletePresetBeingEdited();
        return true;
    };
    showNestedDialog (std::move (dialog));
}

void HarmonyEditorDialog::deletePresetBeingEdited()
{
    // A failed removal keeps the slots and the name.
    if (const auto result = HarmonyPresetWriter::remove (state.presetName); result.failed())
    {
        showMessage ("Could Not Delete", result.getErrorMessage());
        return;
    }

    // After a removal the editor is emptied as by Clear, and the list loses the name.
    state.clear();
    clearKeyboardSelection();
    keyboard.selectedSlot = 0;
    keyboard.repaint();
    refreshPresetList();
    refreshAfterEdit();
}

void HarmonyEditorDialog::fitInside (Dialog& dialog) const
{
    // A dialog as wide as the editor would hide the editor's frame behind its own.
    const auto inner = getWidth() - 2 * (int) section.getProperty (IDs::contentMargin);
    // Shrinks only when the dialog is too wide and there is room to shrink into; the height stays.
    if (inner > 0 && dialog.getWidth() > inner)
        dialog.setSize (inner, dialog.getHeight());
}

void HarmonyEditorDialog::showNestedDialog (std::unique_ptr<Dialog> dialog)
{
    // The one shown before may be running the handler that got us here: hide it now, delete it
    // after that handler has returned.
    if (auto* previous = nestedOverlay.get())
        previous->closeAsynchronously();

    auto overlay = std::make_unique<Dialog::Overlay> (std::move (dialog), true);
    // Without a picture behind it the nested dialog would paint see-through.
    overlay->backgroundSnapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    overlay->setBounds (getLocalBounds());
    // Recorded before it is shown, so keyPressed and the destructor can find it; the destructor
    // deletes it, since a component does not own its children.
    nestedOverlay = overlay.get();
    addAndMakeVisible (overlay.release());
}

void HarmonyEditorDialog::showMessage (const juce::String& title, const juce::String& message)
{
    // A single OK button: the second button's text is empty.
    auto dialog = std::make_unique<MessageDialog> (title, message, "OK", juce::String());
    dialog->setSize (nestedMessageWidth, nestedMessageHeight);
    fitInside (*dialog);
    showNestedDialog (std::move (dialog));
}
