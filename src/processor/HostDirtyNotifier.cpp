/*
 * Turns the user's edits into one deferred "state changed" notice to the host. The tree listeners
 * and the sync-state callback all call changed(), which queues an async update unless a
 * ScopedHostRestore is alive. handleAsyncUpdate then reports a non-parameter state change. watch
 * keeps the listener on exactly one shared-state tree and moves it when the processor hands out
 * another. The restore counter is static, so a restore in one instance silences them all.
 */
#include "HostDirtyNotifier.h"

#include "processor/StateEdits.h"

HostDirtyNotifier::HostDirtyNotifier (CorvalinAudioProcessor& owner)
    : processor (owner)
{
    processor.parameterState.state.addListener (this);
    processor.addSyncStateListener (this);
    watch (&processor.getSharedState());
}

HostDirtyNotifier::~HostDirtyNotifier()
{
    // Drops a notice still queued, then detaches in the reverse order of the constructor.
    cancelPendingUpdate();
    watch (nullptr);
    processor.removeSyncStateListener (this);
    processor.parameterState.state.removeListener (this);
}

void HostDirtyNotifier::watch (SharedState* state)
{
    // The same state again keeps the one listener instead of adding it a second time.
    if (watched == state)
        return;
    if (watched != nullptr)
        watched->state.removeListener (this);
    watched = state;
    if (watched != nullptr)
        watched->state.addListener (this);
}

void HostDirtyNotifier::changed()
{
    // triggerAsyncUpdate does nothing while an update is already pending, so many writes in one
    // turn give one notice.
    if (hostRestoresRunning == 0)
        triggerAsyncUpdate();
}

void HostDirtyNotifier::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Which properties count as host state is decided by StateEdits alone.
    if (StateEdits::editsHostState (tree, property))
        changed();
}

// The parameter tree's children are the parameters' entries, which JUCE adds as it needs them.
void HostDirtyNotifier::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    // Children added to the parameter tree are ignored; only the watched shared state's children
    // count.
    if (watched != nullptr && parent == watched->state)
        changed();
}

void HostDirtyNotifier::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (watched != nullptr && parent == watched->state)
        changed();
}

// Only loads point the trees elsewhere: outside a host's restore, a preset the user chose.
void HostDirtyNotifier::valueTreeRedirected (juce::ValueTree&) { changed(); }

void HostDirtyNotifier::instanceSyncStateChanged()
{
    // The processor may now return a different shared state, so the listener moves before the
    // notice.
    watch (&processor.getSharedState());
    changed();
}

void HostDirtyNotifier::handleAsyncUpdate()
{
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

HostDirtyNotifier::ScopedHostRestore::ScopedHostRestore (HostDirtyNotifier& owner)
    : notifier (owner)
{
    ++hostRestoresRunning;
}

HostDirtyNotifier::ScopedHostRestore::~ScopedHostRestore()
{
    // The host already holds the state just restored, so a notice this instance queued earlier is
    // dropped.
    --hostRestoresRunning;
    notifier.cancelPendingUpdate();
}
