// Snapshot choices for the preset questions that need a state first: the overwrite question
// asks about a user preset that exists.

#include "SnapshotOptions.h"

#include "processor/PresetStorage.h"

namespace
{
juce::String showOverwriteQuestion (SnapshotContext& c)
{
    // The private HOME of the tool holds no presets: make the one the question is about.
    const juce::String name ("My Groove");
    if (const auto saved = saveUserPreset (name, c.processor.createPresetState()); saved.failed())
        return saved.getErrorMessage();

    c.processor.getSharedState().setPreset (name);
    c.main->savePresetButtonClicked();

    auto* overlay = c.main->getOverlay();
    if (overlay == nullptr || overlay->getDialog() == nullptr || ! overlay->getDialog()->onButton1Clicked)
        return "the save dialog did not open";

    overlay->getDialog()->onButton1Clicked();
    return {};
}

const RegisterSnapshotChoice overwriteQuestion { "--dialog", "confirm-overwrite", showOverwriteQuestion };
} // namespace
