#include "CorvalinAudioProcessor.h"

#include "music/Identifiers.h"
#include "music/TuningPresets.h"

namespace
{
bool affectsTuning (const juce::Identifier& property)
{
    return property == IDs::tuningEnabled || property == IDs::tonic || property == IDs::tuningPreset
        || property == IDs::mpeEnabled || property == IDs::mpeUpperZone || property == IDs::mpeMemberChannels
        || property == IDs::pitchBendRange || property == IDs::mpePitchBendRange;
}

std::array<double, 12> equalTemperament()
{
    std::array<double, 12> cents {};
    for (size_t k = 0; k < cents.size(); ++k)
        cents[k] = 100.0 * (double) k;
    return cents;
}
} // namespace

// The tuning follows the active shared state, so a detached instance sounds in the tuning its
// own menu shows.
void CorvalinAudioProcessor::updateTuning()
{
    auto& active = getSharedState();
    const auto tuningEnabled = active.getTuningEnabled();
    const bool mpeEnabled = parameterState.state.getProperty (IDs::mpeEnabled, false);

    tuning.enabled.exchange (tuningEnabled);

    const auto tonic = juce::jlimit (0, 11, active.getTonic());
    const auto presetName = active.getTuningPreset();

    auto cents = tuning.getCents();
    auto centsName = tuning.getPresetName();
    if (presetName.isEmpty())
    {
        cents = equalTemperament();
        centsName = {};
    }
    else if (const auto* preset = findTuningPreset (presetName))
    {
        cents = preset->cents;
        centsName = preset->name;
    }
    // An unknown name keeps the cents in use.

    const auto current = tuning.getTable();
    if (current.cents != cents || current.tonic != tonic || tuning.getPresetName() != centsName)
        tuning.setTuning (cents, tonic, centsName);

    // Inside a load the trees pass through the document's values on the way to the final ones
    // (the device settings are put back last): only the load's overall change counts.
    if (replacingState)
        return;

    if ((! mpeEnabled && lastMpeEnabled) || (! tuningEnabled && lastTuningEnabled))
        tuning.resetPending.exchange (true);

    lastTuningEnabled = tuningEnabled;
    lastMpeEnabled = mpeEnabled;
}

// Message thread: settings of the parameter tree that the audio thread needs, as atomics.
void CorvalinAudioProcessor::publishParameterTreeSettings()
{
    midiInputSetsTonic.store ((bool) parameterState.state.getProperty (IDs::midiInputSetsTonic, false));
}

void CorvalinAudioProcessor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == IDs::midiInputSetsTonic)
        publishParameterTreeSettings();

    if (affectsTuning (property))
        updateTuning();
}

// A load replaces whole trees rather than editing them: everything derived from them is read again.
void CorvalinAudioProcessor::valueTreeRedirected (juce::ValueTree&)
{
    publishParameterTreeSettings();
    updateTuning();
}

void CorvalinAudioProcessor::watchSharedState (SharedState* state)
{
    if (watchedSharedState == state)
        return;
    if (watchedSharedState != nullptr)
        watchedSharedState->state.removeListener (this);
    watchedSharedState = state;
    if (watchedSharedState != nullptr)
        watchedSharedState->state.addListener (this);
}
