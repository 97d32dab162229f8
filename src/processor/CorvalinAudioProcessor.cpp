#include "CorvalinAudioProcessor.h"
#include "gui/framework/CorvalinEditor.h"

#include "music/Identifiers.h"
#include "processor/HostDirtyNotifier.h"
#include "processor/MessageThreadGuard.h"
#include "processor/PresetStorage.h"

#include <limits>

namespace
{
// 0: the engine retunes with channel pitch bends; 1: retuning travels as CLAP note expressions.
int outputModeOfThisDeliverable()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_VST3 ? 0 : 1;
}
} // namespace

CorvalinAudioProcessor::CorvalinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(),
      parameterState (*this, createParameterLayout (parameters)),
      sharedState (SharedState::getInstance()),
      engine (parameters, parameterState, tuning)
{
    // Joining the process-wide state registers listeners that other instances' messages walk.
    const MessageThreadGuard guard;

    tuning.outputMode.store (outputModeOfThisDeliverable());
    engineWrittenDivisionPitch.fill (std::numeric_limits<float>::quiet_NaN());

    engine.owner = this;
    engine.setupSharedStateCallback();

    const auto liveInstances = ++instanceCount;

    parameterState.state.addListener (this);
    watchSharedState (sharedState.get());

    publishParameterTreeSettings();
    updateTuning();

    if (liveInstances == 1)
        applyDefaultPreset();

    // What construction set up is no change the host has to save.
    hostDirtyNotifier = std::make_unique<HostDirtyNotifier> (*this);

    startTimer (30);
}

CorvalinAudioProcessor::~CorvalinAudioProcessor()
{
    stopTimer();
    cancelPendingUpdate();
    hostDirtyNotifier.reset();

    watchSharedState (nullptr);
    parameterState.state.removeListener (this);

    --instanceCount;
}

// The first instance of a process starts from the default preset, unless the shared state
// already holds a complete, named setting.
void CorvalinAudioProcessor::applyDefaultPreset()
{
    const auto namedPreset = sharedState->getPreset();
    if (sharedState->isComplete() && namedPreset.isNotEmpty())
        return;

    const auto document = loadDefaultPreset();
    if (! document.isValid())
        return;

    const auto parameterChild = document.getChildWithName (parameterState.state.getType());
    if (parameterChild.isValid())
        parameterState.replaceState (parameterChild.createCopy());

    const auto sharedChild = document.getChildWithName (IDs::SharedState);
    if (sharedChild.isValid())
        sharedState->state = sharedChild.createCopy();
}

const juce::String CorvalinAudioProcessor::getName() const { return "Corvalin"; }

// The engine receives the sample rate with every block; what is done here is the one-time work
// that would otherwise fall on the first block after a load.
void CorvalinAudioProcessor::prepareToPlay (double, int)
{
    const MessageThreadGuard guard;
    engine.prepareToPlay();
}
void CorvalinAudioProcessor::releaseResources() {}

double CorvalinAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool CorvalinAudioProcessor::acceptsMidi() const { return true; }
bool CorvalinAudioProcessor::producesMidi() const { return true; }
bool CorvalinAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* CorvalinAudioProcessor::createEditor()
{
    // No typed setter of the process-wide state takes effect while the editor builds its controls.
    ++sharedState->setterSuppressionCount;
    const juce::ScopeGuard lower { [this] { --sharedState->setterSuppressionCount; } };
    return new CorvalinEditor (*this);
}

bool CorvalinAudioProcessor::hasEditor() const { return true; }
int CorvalinAudioProcessor::getNumPrograms() { return 1; }
int CorvalinAudioProcessor::getCurrentProgram() { return 0; }
void CorvalinAudioProcessor::setCurrentProgram (int) {}
const juce::String CorvalinAudioProcessor::getProgramName (int) { return {}; }
void CorvalinAudioProcessor::changeProgramName (int, const juce::String&) {}

bool CorvalinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() > 0 && ! layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}
