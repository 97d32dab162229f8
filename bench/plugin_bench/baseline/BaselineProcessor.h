#pragma once

#include "InertAudioProcessor.h"

// The cheapest instrument a host can load: it clears its output and passes MIDI through.
// Measurements of Corvalin are compared with it, built and hosted the same way.
class BaselineProcessor final : public InertAudioProcessor
{
public:
    BaselineProcessor();

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaselineProcessor)
};
