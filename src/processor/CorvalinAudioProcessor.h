#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/MelodyProcessor.h"
#include "music/CorvalinTuning.h"
#include "platform/clap/ClapJuceCapabilities.h"
#include "processor/APVTS.h"
#include "processor/KeyboardEventFifo.h"
#include "processor/Parameters.h"
#include "processor/SharedState.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class HostDirtyNotifier;

// The object a host creates once per plug-in instance. It owns the parameters, the tuning, the
// engine and the keyboard states, and holds the musical state it shares with other instances.
class alignas (64) CorvalinAudioProcessor : public juce::AudioProcessor,
                                            public clap_juce_extensions::clap_juce_audio_processor_capabilities,
                                            private juce::ValueTree::Listener,
                                            private juce::AsyncUpdater,
                                            private juce::Timer
{
public:
    // Components that watch the musical state re-attach through this when the instance joins or
    // leaves instance sync, or a load switches it.
    class SyncStateListener
    {
    public:
        virtual ~SyncStateListener() = default;
        virtual void instanceSyncStateChanged() = 0;
    };

    CorvalinAudioProcessor();
    ~CorvalinAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void reset() override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Instance sync (message thread): the musical state this instance reads and writes now.
    SharedState& getSharedState();
    bool isInstanceSyncEnabled() const { return instanceSyncEnabled; }
    void setInstanceSyncEnabled (bool enabled);
    void addSyncStateListener (SyncStateListener* listener);
    void removeSyncStateListener (SyncStateListener* listener);

    // Where a load takes the MPE Mode and the pitch-bend ranges from. They describe the synth
    // that the instance drives: a preset never changes them, while a project brings back its own.
    // The colour scheme is the instance's in both cases (a host restore changes it afterwards).
    enum class DeviceSettingsFrom
    {
        instance,
        document
    };

    // Plug-in state (message thread). loadState applies a migrated "GlobalState" document;
    // the caller refreshes the engine afterwards.
    void loadState (const juce::ValueTree& globalState, bool forceSharedState,
                    std::optional<bool> instanceSyncOverride = std::nullopt,
                    DeviceSettingsFrom deviceSettingsFrom = DeviceSettingsFrom::instance);
    juce::ValueTree createPresetState();
    // The user edited, in the window, data getStateInformation saves that no tree holds (the
    // frozen pattern while Generate is off): the host hears of it as of any edit of the trees.
    void savedDataEditedOutsideTrees();

    // A state from the host (the bytes getStateInformation wrote): false, with nothing changed,
    // when the bytes are not such a state or hold nothing to restore. Message thread.
    bool restoreHostState (const void* data, int sizeInBytes);
    std::optional<bool> clap_restore_state (const void* data, int sizeInBytes) override;

    // Brings the tuning in line with the active shared state and the MPE switch. Message thread.
    void updateTuning();

    // Held around a preset load (message thread): blocks that start meanwhile generate nothing,
    // but the host's notes still pass the tuning stage, so a retuned note's note-off leaves on
    // the key its note-on went out on. Raising it waits for a block in flight to end.
    void pauseForStateLoad (bool paused);
    bool isPausedForStateLoad() const noexcept { return stateLoadPauses.load() > 0; }

    // What the CLAP wrapper may ask (nothing asks in the VST3 deliverable).
    bool supportsDirectProcess() override;
    bool supportsNoteDialectClap (bool isInput) override;
    clap_process_status clap_direct_process (const clap_process* process) noexcept override;

    // Direct CLAP processing: CLAP events in, the engine's block, CLAP note events out. Audio thread.
    void processClapDirect (const clap_process* process) noexcept;

    static int getInstanceCount() noexcept { return instanceCount.load(); }

    // The value (in the parameter's own units) the processor last gave the pitch parameter of a
    // division from what the engine played; NaN before the first. The editor tells these writes
    // from the user's. Message thread.
    float getEngineWrittenDivisionPitch (int divisionIndex) const noexcept;

    juce::String pendingColourScheme;                             // message thread only

    Parameters parameters;                                        // pointers set once in the constructor
    APVTS parameterState;                                         // tree: message thread; values: any thread

private:
    std::shared_ptr<SharedState> sharedState;                     // message thread only
    std::unique_ptr<SharedState> privateSharedState;              // message thread only
    bool instanceSyncEnabled = true;                              // message thread only

public:
    juce::ValueTree temporaryState { "TemporaryState" };          // message thread only, never saved
    CorvalinTuning tuning;                                        // see its own thread notes
    MelodyProcessor engine;                                       // see its own thread notes
    juce::MidiKeyboardState outputKeyboardState;                  // message thread: notes leaving the plug-in
    juce::MidiKeyboardState inputKeyboardState;                   // message thread: notes arriving for the harmony editor
    std::atomic<bool> harmonyEditorMidiInput { false };           // message thread writes, audio thread reads
    std::atomic<bool> harmonyEditorOpen { false };                // message thread writes, audio thread reads

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    void applyDefaultPreset();
    void activeStateChanged();
    void watchSharedState (SharedState* state);
    void publishParameterTreeSettings();
    int takeMidiTonic (const juce::MidiBuffer& midi) const noexcept;

    juce::ListenerList<SyncStateListener> syncStateListeners;     // message thread only
    bool lastTuningEnabled = false, lastMpeEnabled = false;       // message thread only
    bool replacingState = false;                                  // message thread only: inside loadState
    std::atomic<int> stateLoadPauses { 0 };                       // message thread writes, audio thread reads
    SharedState* watchedSharedState = nullptr;                    // message thread only: the tree this listens to
    std::unique_ptr<HostDirtyNotifier> hostDirtyNotifier;         // message thread only, from the end of construction

    std::atomic<bool> midiInputSetsTonic { false };               // message thread writes, audio thread reads
    KeyboardEventFifo outputKeyboardEvents;                       // audio thread -> timer
    KeyboardEventFifo inputKeyboardEvents;                        // audio thread -> timer
    std::array<float, Parameters::numDivisionPitchParameters> engineWrittenDivisionPitch; // message thread only

    inline static std::atomic<int> instanceCount { 0 };           // live processors of this deliverable

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalinAudioProcessor)
};
