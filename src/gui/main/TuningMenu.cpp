/*
 * Builds the tuning pop-up from the tuning preset table, filtered by the current harmony, and
 * turns a chosen id back into a change of the shared state. build ticks the active tuning, or
 * Default while tuning is off, skips presets that the harmony's list lacks and marks those it
 * flags for wolf intervals. It then adds an MPE switch that writes straight to the parameter tree.
 * A preset's id is firstPresetId plus its position in getPresetNames, so skipped presets leave
 * gaps, and applyResult needs the same name list that the build used.
 */
#include "TuningMenu.h"

#include "TogglePopupMenuItem.h"
#include "TuningPopupMenuItem.h"
#include "music/Constants.h"
#include "music/HarmonicTypes.h"
#include "music/Identifiers.h"
#include "music/TuningPresets.h"
#include "music/TuningsPerHarmony.h"
#include "processor/SharedState.h"

namespace
{
juce::String currentHarmonyId (const SharedState& sharedState)
{
    const int type = sharedState.getHarmonicType();
    // Harmonic types are numbered from 1, so type 1 reads harmonicTypes[0]. Type 0, or a number
    // past the table, gives an empty id, which build treats as "list every preset".
    return type >= 1 && type <= (int) harmonicTypes.size() ? harmonicTypes[(size_t) type - 1].id : juce::String();
}

void addTuningRow (juce::PopupMenu& menu, int id, const juce::String& label, const juce::String& description,
                   bool ticked, const std::function<void (TuningPopupMenuItem&)>& onHighlighted)
{
    auto row = std::make_unique<TuningPopupMenuItem> (label, description, ticked);
    row->onHighlighted = onHighlighted;

    juce::PopupMenu::Item item (label);
    item.itemID = id;
    item.customComponent = row.release();
    menu.addItem (std::move (item));
}
} // namespace

juce::StringArray TuningMenu::getPresetNames()
{
    juce::StringArray names;

    for (const auto& preset : getTuningPresets())
        names.add (preset.name);

    return names;
}

juce::PopupMenu TuningMenu::build (const SharedState& sharedState, juce::ValueTree parameterTree,
                                   std::function<void (TuningPopupMenuItem&)> onHighlighted)
{
    juce::PopupMenu menu;

    // The current choice is ticked, so the menu answers "which tuning is this?" at a glance.
    const bool tuningEnabled = sharedState.getTuningEnabled();
    const auto currentTuning = tuningEnabled ? sharedState.getTuningPreset() : juce::String();

    addTuningRow (menu, defaultId, "Default", "Standard 12-tone equal temperament (no microtuning)",
                  ! tuningEnabled, onHighlighted);

    const auto harmonyId = currentHarmonyId (sharedState);
    const auto suitable = getTuningsForHarmony (harmonyId);
    const auto names = getPresetNames();

    for (int k = 0; k < names.size(); ++k)
    {
        // The name is looked up again to reach the preset's description; a name that the lookup
        // does not find adds no row but still holds its id slot.
        const auto* preset = findTuningPreset (names[k]);

        if (preset == nullptr)
            continue;

        auto label = preset->name;
        auto description = preset->description;

        // With no harmony id, no preset is filtered out and none is marked for wolf intervals.
        if (harmonyId.isNotEmpty())
        {
            const auto entry = std::find_if (suitable.begin(), suitable.end(),
                                             [&] (const HarmonyTuning& t) { return t.tuningName == preset->name; });

            if (entry == suitable.end())
                continue;

            if (entry->mayContainWolfIntervals)
            {
                label << " (possible wolf)";
                description << " - May contain wolf intervals with this harmony";
            }
        }

        // The id follows the table position, not the row count: the fourth preset (k = 3) gets id
        // 5 even when earlier presets were skipped.
        addTuningRow (menu, firstPresetId + k, label, description,
                      tuningEnabled && preset->name == currentTuning, onHighlighted);
    }

    menu.addSeparator();

    auto mpe = std::make_unique<TogglePopupMenuItem> ("MPE Mode", (bool) parameterTree.getProperty (IDs::mpeEnabled, false));
    // The lambda keeps its own ValueTree handle, which refers to the same tree data as the
    // caller's, so the switch still writes to the instance's state after build returns.
    mpe->onToggle = [parameterTree] (bool on) mutable { parameterTree.setProperty (IDs::mpeEnabled, on, nullptr); };

    juce::PopupMenu::Item item ("MPE Mode");
    item.itemID = mpeModeId;
    item.customComponent = mpe.release();
    menu.addItem (std::move (item));

    return menu;
}

void TuningMenu::applyResult (int id, const juce::StringArray& presetNames, SharedState& sharedState)
{
    if (id == defaultId)
    {
        sharedState.setTuningEnabled (false);
        sharedState.setTuningPreset ({});
    }
    else if (id >= firstPresetId && id - firstPresetId < presetNames.size())
    {
        sharedState.setTuningEnabled (true);
        sharedState.setTuningPreset (presetNames[id - firstPresetId]);
    }
}
