#include "PresetDialogs.h"

#include "MessageDialog.h"
#include "PresetLoad.h"
#include "SavePresetDialog.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/PresetStorage.h"

namespace PresetDialogs
{
namespace
{
std::unique_ptr<Dialog> makeConfirmation (const juce::String& title, const juce::String& message,
                                          const juce::String& confirmText = "OK")
{
    auto dialog = std::make_unique<MessageDialog> (title, message, confirmText, "Cancel");
    dialog->setSize (300, 150);
    return dialog;
}

void showSaveDialog (CorvalinAudioProcessor& processor, const juce::String& name, const Presenter& present);

// A failed write keeps everything as it was; "OK" goes back to the name, "Cancel" gives up.
void reportSaveFailure (CorvalinAudioProcessor& processor, const juce::String& name,
                        const juce::String& message, const Presenter& present)
{
    auto dialog = std::make_unique<MessageDialog> ("Preset Not Saved", message, "OK", "Cancel");
    dialog->setSize (300, 190);
    dialog->onButton1Clicked = [&processor, name, present]
    {
        showSaveDialog (processor, name, present);
        return false; // replaced by the save dialog
    };
    present (std::move (dialog));
}

void confirmOverwrite (CorvalinAudioProcessor& processor, const juce::String& name, const Presenter& present)
{
    auto dialog = makeConfirmation ("Confirm overwrite", "Overwrite preset " + name + "?", "Save");
    dialog->onButton1Clicked = [&processor, name, present]
    {
        if (const auto written = writePreset (processor, name); written.failed())
        {
            reportSaveFailure (processor, name, written.getErrorMessage(), present);
            return false;
        }

        return true;
    };
    present (std::move (dialog));
}

void showSaveDialog (CorvalinAudioProcessor& processor, const juce::String& name, const Presenter& present)
{
    auto dialog = std::make_unique<SavePresetDialog> ("Save Preset", name, processor.parameterState);
    dialog->onButton1Clicked = [&processor, present, d = dialog.get()]
    {
        const auto chosen = d->getTrimmedName();

        if (checkUserPresetName (chosen).failed())
            return false;

        if (getUserPresetNames().contains (chosen))
        {
            confirmOverwrite (processor, chosen, present);
            return false; // replaced by the question
        }

        if (const auto written = writePreset (processor, chosen); written.failed())
        {
            reportSaveFailure (processor, chosen, written.getErrorMessage(), present);
            return false;
        }

        return true;
    };
    present (std::move (dialog));
}
} // namespace

juce::Result writePreset (CorvalinAudioProcessor& processor, const juce::String& name)
{
    const auto written = saveUserPreset (name, processor.createPresetState());

    if (written.wasOk())
    {
        auto& shared = processor.getSharedState();
        shared.setPreset (name, true);
        shared.setDirty (false);
    }

    return written;
}

void save (CorvalinAudioProcessor& processor, const juce::String& shownText, const Presenter& present)
{
    showSaveDialog (processor, proposeUserPresetName (shownText), present);
}

void remove (CorvalinAudioProcessor& processor, const Presenter& present)
{
    // The stored name never carries the dirty mark the selector adds.
    const auto& shared = processor.getSharedState();
    const auto name = shared.getPreset().trim();
    const auto userPreset = presetload::isUserPresetLoaded (shared);

    if (name.isEmpty())
        return;

    auto dialog = makeConfirmation ("Confirm Delete", "Delete " + name + "?");
    dialog->onButton1Clicked = [&processor, name, userPreset, present]
    {
        // A factory preset has no file: nothing is deleted and the name still fits the settings.
        // The user's file of the same name is not the preset loaded, so it stays too.
        if (! userPreset)
            return true;

        // A file gone since it was loaded counts as deleted; something else in its place (a
        // folder) is reported rather than passed over.
        if (const auto deleted = deleteUserPreset (name); deleted.failed())
        {
            auto failure = std::make_unique<MessageDialog> ("Preset Not Deleted", deleted.getErrorMessage(), "OK", "");
            failure->setSize (300, 190);
            present (std::move (failure));
            return false;
        }

        processor.getSharedState().setPreset ({});
        return true;
    };
    present (std::move (dialog));
}
} // namespace PresetDialogs
