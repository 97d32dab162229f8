#include "CorvalinAudioProcessor.h"

#include "music/Identifiers.h"
#include "processor/HostDirtyNotifier.h"
#include "processor/MessageThreadGuard.h"
#include "processor/StateMigration.h"
#include "processor/StateValidation.h"
#include "processor/StateBlob.h"

namespace
{
// Parameter-tree properties that describe the user's setup rather than the music: a preset load
// keeps the instance's own values; a project's restore brings back its MPE Mode and bend ranges.
struct DeviceSettings
{
    juce::var mpeEnabled, mpeUpperZone, mpeMemberChannels, mpePitchBendRange, pitchBendRange, colourScheme;

    static DeviceSettings readFrom (const APVTS& parameterState)
    {
        DeviceSettings settings;
        settings.readMpeSettingsFrom (parameterState.state);
        settings.colourScheme = parameterState.getColourScheme();
        return settings;
    }

    // A setting missing from a tree was never changed from its default there: every version
    // reads it so.
    void readMpeSettingsFrom (const juce::ValueTree& parameters)
    {
        const auto mpe = APVTS::readMpeSettings (parameters);
        mpeEnabled = (bool) parameters.getProperty (IDs::mpeEnabled, false);
        mpeUpperZone = mpe.upperZone;
        mpeMemberChannels = mpe.memberChannels;
        mpePitchBendRange = mpe.pitchBendRange;
        pitchBendRange = APVTS::readPitchBendRange (parameters);
    }

    void writeTo (juce::ValueTree tree) const
    {
        tree.setProperty (IDs::mpeEnabled, mpeEnabled, nullptr);
        tree.setProperty (IDs::mpeUpperZone, mpeUpperZone, nullptr);
        tree.setProperty (IDs::mpeMemberChannels, mpeMemberChannels, nullptr);
        tree.setProperty (IDs::mpePitchBendRange, mpePitchBendRange, nullptr);
        tree.setProperty (IDs::pitchBendRange, pitchBendRange, nullptr);
        tree.setProperty (IDs::colourScheme, colourScheme, nullptr);
    }
};

juce::int64 lastModifiedOf (const juce::ValueTree& tree)
{
    return (juce::int64) tree.getProperty (IDs::lastModified, 0);
}
} // namespace

void CorvalinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const MessageThreadGuard guard;
    // A frozen loop transposed moments ago holds its new pitches in the engine until the next
    // timer tick: the saved parameters must already carry them.
    engine.writeBackTransposedFrozenPitches();
    juce::ValueTree document (IDs::GlobalState);
    document.appendChild (parameterState.copyState(), nullptr);
    document.setProperty (IDs::instanceSyncEnabled, instanceSyncEnabled, nullptr);
    document.appendChild (getSharedState().state.createCopy(), nullptr);

    if (! parameters.generate->get())
        document.appendChild (engine.createFrozenState(), nullptr);

    writeStateBlob (document, destData);
}

void CorvalinAudioProcessor::savedDataEditedOutsideTrees()
{
    hostDirtyNotifier->savedDataEditedOutsideTrees();
}

void CorvalinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const MessageThreadGuard guard;
    // JUCE's VST3 wrapper tells the host the load worked whenever it could read any bytes: a
    // refused state cannot be reported there. The CLAP load returns restoreHostState's answer.
    restoreHostState (data, sizeInBytes);
}

bool CorvalinAudioProcessor::restoreHostState (const void* data, int sizeInBytes)
{
    auto document = migrateState (readStateBlob (data, sizeInBytes));
    if (! document.isValid() || ! validateGlobalState (document))
        return false;

    // A document with neither parameters nor a musical setting restores nothing: keep ours.
    if (! document.getChildWithName (parameterState.state.getType()).isValid()
        && ! document.getChildWithName (IDs::SharedState).isValid())
        return false;

    // The scheme arrives after the load, through the async update, so the editor rebuilds once.
    const auto restoredScheme = document.getChildWithName (parameterState.state.getType())
                                    .getProperty (IDs::colourScheme)
                                    .toString();
    if (restoredScheme.isNotEmpty() && restoredScheme != parameterState.getColourScheme())
    {
        pendingColourScheme = restoredScheme;
        triggerAsyncUpdate();
    }

    // The host has this state already: nothing it changes asks the host to save again.
    const HostDirtyNotifier::ScopedHostRestore restoring (*hostDirtyNotifier);
    engine.setStateLoadRunning (true);
    loadState (document, false, std::nullopt, DeviceSettingsFrom::document);
    engine.refreshFromState();
    engine.setStateLoadRunning (false);
    return true;
}

void CorvalinAudioProcessor::handleAsyncUpdate()
{
    if (pendingColourScheme.isEmpty())
        return;
    parameterState.state.setProperty (IDs::colourScheme, pendingColourScheme, nullptr);
    pendingColourScheme = {};
}

void CorvalinAudioProcessor::loadState (const juce::ValueTree& globalState, bool forceSharedState,
                                        std::optional<bool> instanceSyncOverride,
                                        DeviceSettingsFrom deviceSettingsFrom)
{
    const auto parameterChild = globalState.getChildWithName (parameterState.state.getType());
    auto deviceSettings = DeviceSettings::readFrom (parameterState);
    if (deviceSettingsFrom == DeviceSettingsFrom::document && parameterChild.isValid())
        deviceSettings.readMpeSettingsFrom (parameterChild);

    engine.setStateLoadRunning (true);
    replacingState = true;
    const juce::ScopeGuard loadEnds { [this] { engine.setStateLoadRunning (false); replacingState = false; } };

    // Presets list only some parameters; the others keep their values.
    if (parameterChild.isValid())
        parameterState.replaceStateKeepingUnlistedParameters (parameterChild.createCopy());

    const auto newSyncFlag = instanceSyncOverride.has_value()
                                 ? *instanceSyncOverride
                                 : (bool) globalState.getProperty (IDs::instanceSyncEnabled, true);

    auto sharedChild = globalState.getChildWithName (IDs::SharedState);
    if (sharedChild.isValid())
    {
        if (newSyncFlag)
        {
            // Another instance's newer edits win over an older document, unless forced. A state
            // nobody has edited yet (no change time: only the default preset set it) never wins.
            const auto current = lastModifiedOf (sharedState->state);
            const auto newer = current == 0 || lastModifiedOf (sharedChild) > current;
            if ((newer || forceSharedState) && sharedState->setterSuppressionCount.load() <= 0)
            {
                auto loaded = sharedChild.createCopy();
                if (forceSharedState)
                    loaded.setProperty (IDs::lastModified, juce::Time::currentTimeMillis(), nullptr);
                sharedState->state = loaded;
                if (forceSharedState)
                    sharedState->setDirty (false);
            }
        }
        else
        {
            if (privateSharedState == nullptr)
                privateSharedState = std::make_unique<SharedState>();
            privateSharedState->state.copyPropertiesFrom (sharedChild, nullptr);
            if (forceSharedState)
                privateSharedState->setDirty (false);
        }
    }

    if (newSyncFlag != instanceSyncEnabled)
    {
        instanceSyncEnabled = newSyncFlag;
        engine.setupSharedStateCallback();
        activeStateChanged();
    }

    deviceSettings.writeTo (parameterState.state);

    // The frozen music was saved at the document's tonic; the engine hears of the tonic the
    // active setting holds through its next chord update, which then transposes it if needed.
    const auto frozenChild = globalState.getChildWithName (IDs::FrozenState);
    if (frozenChild.isValid() && ! parameters.generate->get())
    {
        std::optional<int> savedTonic;
        if (sharedChild.hasProperty (IDs::tonic))
            savedTonic = (int) sharedChild.getProperty (IDs::tonic);
        engine.restoreFrozenState (frozenChild, savedTonic);
    }

    // The trees were replaced, not edited: bring the tuning and the published settings up to
    // date so no note is retuned by a tuning that is no longer selected.
    replacingState = false;
    publishParameterTreeSettings();
    updateTuning();
}

juce::ValueTree CorvalinAudioProcessor::createPresetState()
{
    engine.writeBackTransposedFrozenPitches();
    juce::ValueTree document (IDs::GlobalState);
    document.appendChild (parameterState.copyState(), nullptr);

    auto shared = getSharedState().state.createCopy();
    shared.removeProperty (IDs::dirty, nullptr);
    shared.removeProperty (IDs::lastModified, nullptr);
    document.appendChild (shared, nullptr);
    return document;
}
