#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor that answers every host question neutrally and does nothing. Tests and the
// engine benchmark derive from it when they only need an owner for a parameter tree.
class InertAudioProcessor : public juce::AudioProcessor
{
public:
    explicit InertAudioProcessor (juce::String nameToUse,
                                  const BusesProperties& buses = BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        : juce::AudioProcessor (buses), name (std::move (nameToUse))
    {
    }

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    juce::String name;
};
