#include "CorvalinAudioProcessor.h"

// The private copy only while sync is off and one exists: an instance that left sync through a
// load without a shared state of its own keeps using the process-wide one.
SharedState& CorvalinAudioProcessor::getSharedState()
{
    if (! instanceSyncEnabled && privateSharedState != nullptr)
        return *privateSharedState;
    return *sharedState;
}

void CorvalinAudioProcessor::setInstanceSyncEnabled (bool enabled)
{
    if (enabled == instanceSyncEnabled)
        return;

    // The first switch-off takes a copy of the process-wide state; later ones return to that
    // copy as it was left.
    if (! enabled && privateSharedState == nullptr)
    {
        privateSharedState = std::make_unique<SharedState>();
        privateSharedState->state.copyPropertiesFrom (sharedState->state, nullptr);
    }

    instanceSyncEnabled = enabled;
    engine.setupSharedStateCallback();
    engine.refreshFromState();
    activeStateChanged();
}

// After the active state changed: the tuning follows it, and every registered component
// re-attaches, in the order they registered.
void CorvalinAudioProcessor::activeStateChanged()
{
    watchSharedState (&getSharedState());
    updateTuning();

    const auto listeners = syncStateListeners.getListeners();
    for (auto* listener : listeners)
        if (syncStateListeners.contains (listener))
            listener->instanceSyncStateChanged();
}

void CorvalinAudioProcessor::addSyncStateListener (SyncStateListener* listener)
{
    syncStateListeners.add (listener);
}

void CorvalinAudioProcessor::removeSyncStateListener (SyncStateListener* listener)
{
    syncStateListeners.remove (listener);
}
