#include "BaselineProcessor.h"

BaselineProcessor::BaselineProcessor() : InertAudioProcessor ("CorvalinBaseline") {}

// A small document of the same kind as Corvalin's, so a host's state traffic costs the same
// framing and parsing.
void BaselineProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("GlobalState");
    copyXmlToBinary (state, destData);
}

void BaselineProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    getXmlFromBinary (data, sizeInBytes);
}

bool BaselineProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return layouts.inputBuses.isEmpty()
           && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BaselineProcessor();
}
