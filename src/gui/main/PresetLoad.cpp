/*
 * Turns the selector's shown text into a preset name, finds that preset's document among the
 * factory or user presets, and loads it into the processor while a ScopedPresetLoad is alive. Only
 * after that scope ends are the preset name and the clean state written.
 */
#include "PresetLoad.h"

#include "processor/CorvalinAudioProcessor.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"

namespace presetload
{
juce::String presetNameFromShownText (const juce::String& shownText)
{
    // "Funk *  " loses its trailing blanks to become "Funk *", then its mark to become "Funk". A
    // name such as "A*" keeps its star, because only " *" counts as the mark.
    auto name = shownText.trimEnd();

    if (name.endsWith (" *"))
        name = name.dropLastCharacters (2);

    return name;
}

bool isUserPresetLoaded (const SharedState& state)
{
    const auto name = state.getPreset();
    return name.isNotEmpty() && (state.isUserPreset() || ! getFactoryPresetNames().contains (name));
}

juce::Result loadPreset (CorvalinAudioProcessor& processor, const juce::String& shownText, Source source)
{
    const auto name = presetNameFromShownText (shownText);

    if (name.isEmpty())
        return juce::Result::fail ("No preset is chosen.");

    juce::ValueTree document;

    if (source != Source::user)
        document = loadFactoryPreset (name);

    // Source::factory never reads a user file, Source::user never reads a factory preset, and
    // byName reads the user file only when no factory preset of that name was found.
    const auto fromUserFile = ! document.isValid() && source != Source::factory;

    if (fromUserFile)
        document = loadUserPreset (name);

    if (! document.isValid())
        return juce::Result::fail ("The preset \"" + name + "\" could not be loaded: its file is missing or damaged.");

    auto& state = processor.getSharedState();
    {
        // Returning early on an invalid document keeps this scope from ever opening, so a failed
        // load leaves the state untouched.
        const ScopedPresetLoad pause (processor, state, name);
        processor.loadState (document, true, processor.isInstanceSyncEnabled());
        processor.engine.refreshFromState();
    }

    // The load keeps the instance-sync setting, so this is the state the load went into.
    auto& loaded = processor.getSharedState();
    loaded.setPreset (name, fromUserFile);
    loaded.setDirty (false);
    return juce::Result::ok();
}
} // namespace presetload
