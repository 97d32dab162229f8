/*
 * Declares the VST3 adapter of HostedInstance, which owns the JUCE plug-in instance together with
 * the play head it reads its transport from.
 */
#pragma once

#include "HostedInstance.h"

// A VST3 bundle loaded through JUCE's VST3 hosting.
class Vst3Instance final : public HostedInstance
{
public:
    // Null, with the reason in error, when the bundle does not load.
    static std::unique_ptr<HostedInstance> load (const juce::String& bundlePath, double sampleRate,
                                                 int maxBlockSize, juce::String& error);

    explicit Vst3Instance (std::unique_ptr<juce::AudioPluginInstance> plugin);
    ~Vst3Instance() override;

    juce::String getFormatName() const override { return "VST3"; }
    bool prepare (double sampleRate, int maxBlockSize) override;
    juce::MemoryBlock getState() override;
    bool setState (const juce::MemoryBlock& state) override;
    bool setParameterText (const juce::String& parameterName, const juce::String& text) override;
    void process (int numSamples, const TransportState& transport) override;
    int getLastNoteEventCount() const override { return lastNoteEvents; }

private:
    class PlayHead;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    // Owned here and handed to the plug-in as a raw pointer; the destructor detaches it because it
    // is destroyed before the plug-in.
    std::unique_ptr<PlayHead> playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int lastNoteEvents = 0;
    // Set by prepare; tells prepare and the destructor whether releaseResources is owed.
    bool prepared = false;
};
