#pragma once

#include "processor/CorvalinAudioProcessor.h"

// Tells the host that the instance's saved state changed (VST3: set-dirty; CLAP: mark_dirty) when
// the user changes something the host can only learn of this way: the musical setting, the
// instance's own stored settings, the instance-sync switch, a preset loaded in the window, and
// saved data that lives in no tree (the frozen pattern), which its editor reports. A host's own
// restore and its tempo are not the user's changes, and parameters reach the host as
// parameters. Follows the active shared state and the trees a load points the owners at. One
// notice per message turn, however many properties one action writes. Message thread.
class HostDirtyNotifier : private juce::ValueTree::Listener,
                          private CorvalinAudioProcessor::SyncStateListener,
                          private juce::AsyncUpdater
{
public:
    explicit HostDirtyNotifier (CorvalinAudioProcessor& processor);
    ~HostDirtyNotifier() override;

    // Held while a host restores a state into this instance. Synced instances share the tree the
    // restore replaces, so every instance of the process ignores changes meanwhile; a notice
    // this instance still owed is dropped: the restored state is the one the host has.
    class ScopedHostRestore
    {
    public:
        explicit ScopedHostRestore (HostDirtyNotifier& notifier);
        ~ScopedHostRestore();

    private:
        HostDirtyNotifier& notifier;
        JUCE_DECLARE_NON_COPYABLE (ScopedHostRestore)
    };

    // The user changed saved data that no tree holds, so no listener sees it: the engine's frozen
    // pattern. Counts like an edit of the trees (one notice per turn, none inside a restore).
    void savedDataEditedOutsideTrees() { changed(); }

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void instanceSyncStateChanged() override;
    void handleAsyncUpdate() override;

    void changed();
    void watch (SharedState* state);

    CorvalinAudioProcessor& processor;
    SharedState* watched = nullptr;                  // message thread only

    inline static int hostRestoresRunning = 0;       // restores write it (message thread or under its lock), all instances read

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostDirtyNotifier)
};
