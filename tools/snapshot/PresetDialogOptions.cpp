// Snapshot choices for the preset questions that need a state first: the overwrite question
// asks about a user preset that exists, the failed delete about one that is in the way.

#include "SnapshotOptions.h"

#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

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

juce::String showFailedLoad (SnapshotContext& c)
{
    // A user preset file that is no preset: choosing it tells the user and keeps the settings.
    const juce::String name ("Damaged");
    if (! userPresetFolder.createDirectory().wasOk()
        || ! userPresetFolder.getChildFile (name + "." + presetFileExtension).replaceWithText ("<NoPreset/>"))
        return "cannot write a preset file into " + userPresetFolder.getFullPathName();

    auto& box = c.main->presetSelector.comboBox;
    box.refreshPresets();
    for (int i = box.getNumItems(); --i >= 0;)
    {
        if (box.getItemText (i) == name)
        {
            box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);
            return c.main->getOverlay() != nullptr ? juce::String() : "the failed load showed no message";
        }
    }
    return "the preset list does not offer '" + name + "'";
}

juce::String showFailedDelete (SnapshotContext& c)
{
    // A folder where the loaded user preset's file should be: deleting it says why it could not.
    const juce::String name ("My Groove");
    if (! userPresetFolder.getChildFile (name + "." + presetFileExtension).createDirectory().wasOk())
        return "cannot make a folder in " + userPresetFolder.getFullPathName();

    c.processor.getSharedState().setPreset (name, true);
    c.main->deletePresetButtonClicked();
    auto* overlay = c.main->getOverlay();
    if (overlay == nullptr || overlay->getDialog() == nullptr || ! overlay->getDialog()->onButton1Clicked)
        return "the delete question did not open";

    overlay->getDialog()->onButton1Clicked();
    overlay = c.main->getOverlay();
    return overlay != nullptr && overlay->getDialog() != nullptr ? juce::String() : "the failed delete showed no message";
}

const RegisterSnapshotChoice failedDelete { "--dialog", "preset-not-deleted", showFailedDelete };
const RegisterSnapshotChoice failedLoad { "--dialog", "preset-not-loaded", showFailedLoad };
const RegisterSnapshotChoice overwriteQuestion { "--dialog", "confirm-overwrite", showOverwriteQuestion };
} // namespace
