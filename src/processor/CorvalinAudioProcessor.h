#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

struct Parameters;
class SharedState;

// The object a host creates once per plug-in instance.
class alignas (64) CorvalinAudioProcessor : public juce::AudioProcessor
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

    // Builds the 82 host parameters in their fixed order and stores each one's pointer.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (Parameters& parameters);

    // Instance sync: the musical state this instance reads and writes right now.
    SharedState& getSharedState();
    bool isInstanceSyncEnabled() const { return instanceSyncEnabled; }
    void setInstanceSyncEnabled (bool enabled);
    void addSyncStateListener (SyncStateListener* listener);
    void removeSyncStateListener (SyncStateListener* listener);

    juce::ValueTree temporaryState { "TemporaryState" };          // message thread only, never saved
    juce::MidiKeyboardState outputKeyboardState;                  // notes leaving the plug-in
    juce::MidiKeyboardState inputKeyboardState;                   // notes arriving for the harmony editor
    std::atomic<bool> harmonyEditorMidiInput { false };           // message thread writes, audio thread reads
    std::atomic<bool> harmonyEditorOpen { false };                // message thread writes, audio thread reads

private:
    bool instanceSyncEnabled = true;
    juce::ListenerList<SyncStateListener> syncStateListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalinAudioProcessor)
};
