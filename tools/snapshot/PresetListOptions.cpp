// Snapshot choice for the open preset list with a user preset named like a factory preset and
// loaded from its own entry: the list ticks that entry, not its factory namesake.

#include "SnapshotOptions.h"

#include "gui/main/PresetLoad.h"
#include "processor/PresetStorage.h"

namespace
{
juce::String showPresetList (SnapshotContext& c)
{
    // The private HOME of the tool holds no presets: make the user's namesake of the shown preset.
    auto& shared = c.processor.getSharedState();
    const auto name = shared.getPreset().isNotEmpty() ? shared.getPreset() : juce::String ("Overtone Series 1");
    if (const auto saved = saveUserPreset (name, c.processor.createPresetState()); saved.failed())
        return saved.getErrorMessage();
    if (const auto loaded = presetload::loadPreset (c.processor, name, presetload::Source::user); loaded.failed())
        return loaded.getErrorMessage();

    if (! giveKeyboardFocus (*c.editor))
        return "the editor window could not get the keyboard focus, so no menu would stay open";

    c.main->presetSelector.comboBox.showPopup();
    return {};
}

const RegisterSnapshotChoice presetList { "--menu", "presets", showPresetList };
} // namespace
