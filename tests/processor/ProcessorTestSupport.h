/*
 * Test helpers that drive a CorvalinAudioProcessor as a host would: prepare it, round-trip its
 * state through a memory block, read or set parameters, and count instance sync notifications. A
 * test calls prepare before processing, and restoreState takes a block that saveState produced.
 */
#pragma once

#include "processor/CorvalinAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/MovingPlayHead.h"

#include <memory>

// What a host's wrapper does before processing starts.
inline void prepare (CorvalinAudioProcessor& processor, double sampleRate, int blockSize)
{
    // Sets the rate and block size that the processor's getSampleRate and getBlockSize report, so
    // they already hold when prepareToPlay runs.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

inline juce::MemoryBlock saveState (CorvalinAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (CorvalinAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline juce::String xmlOf (const juce::ValueTree& tree)
{
    auto xml = tree.createXml();
    // A tree that yields no XML gives an empty string, so comparisons still work.
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
}

// Every parameter's value in host order, to compare instances.
inline juce::Array<float> parameterValues (CorvalinAudioProcessor& processor)
{
    juce::Array<float> values;
    for (auto* parameter : processor.getParameters())
        values.add (parameter->getValue());
    return values;
}

inline void setParameter (CorvalinAudioProcessor& processor, const juce::String& id, float normalisedValue)
{
    auto* parameter = processor.parameterState.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (normalisedValue);
}

struct SyncListenerProbe : CorvalinAudioProcessor::SyncStateListener
{
    // Optional hook; while empty, the probe only counts.
    std::function<void()> onCall;
    int calls = 0;
    void instanceSyncStateChanged() override
    {
        // Counted before the hook runs, so the hook sees its own call included.
        ++calls;
        if (onCall)
            onCall();
    }
};
