#pragma once

#include "support/InertAudioProcessor.h"

// The smallest processor that owns a parameter tree, for code that reads per-instance
// properties such as "colourScheme" from an instance's state.
class TestProcessor : public InertAudioProcessor
{
public:
    TestProcessor() : InertAudioProcessor ("Test", {}), parameters (*this, nullptr, "Parameters", makeLayout()) {}

    juce::AudioProcessorValueTreeState parameters;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "generate", 1 }, "Generate", true));
        return layout;
    }
};
