#include "CorvalinAudioProcessor.h"

CorvalinAudioProcessor::CorvalinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

CorvalinAudioProcessor::~CorvalinAudioProcessor() = default;

const juce::String CorvalinAudioProcessor::getName() const { return "Corvalin"; }
void CorvalinAudioProcessor::prepareToPlay (double, int) {}
void CorvalinAudioProcessor::releaseResources() {}

void CorvalinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

double CorvalinAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool CorvalinAudioProcessor::acceptsMidi() const { return true; }
bool CorvalinAudioProcessor::producesMidi() const { return true; }
bool CorvalinAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* CorvalinAudioProcessor::createEditor() { return nullptr; }
bool CorvalinAudioProcessor::hasEditor() const { return false; }
int CorvalinAudioProcessor::getNumPrograms() { return 1; }
int CorvalinAudioProcessor::getCurrentProgram() { return 0; }
void CorvalinAudioProcessor::setCurrentProgram (int) {}
const juce::String CorvalinAudioProcessor::getProgramName (int) { return {}; }
void CorvalinAudioProcessor::changeProgramName (int, const juce::String&) {}
void CorvalinAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void CorvalinAudioProcessor::setStateInformation (const void*, int) {}

void CorvalinAudioProcessor::addSyncStateListener (SyncStateListener* listener)
{
    syncStateListeners.add (listener);
}

void CorvalinAudioProcessor::removeSyncStateListener (SyncStateListener* listener)
{
    syncStateListeners.remove (listener);
}

bool CorvalinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() > 0 && ! layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}
