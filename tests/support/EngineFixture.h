#pragma once

#include "InertAudioProcessor.h"
#include "engine/MelodyProcessor.h"
#include "music/CorvalinTuning.h"
#include "processor/APVTS.h"
#include "processor/Parameters.h"
#include "processor/SharedState.h"

#include <cstdint>
#include <vector>

// A play head whose position a test sets block by block.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return hasPosition ? juce::Optional<PositionInfo> (info) : juce::nullopt; }

    PositionInfo info;
    bool hasPosition = true;
};

// One MIDI event of a run, at its absolute sample since the run began.
struct TimedEvent
{
    std::int64_t time = 0;
    juce::MidiMessage message;
};

// Stands in for the plug-in's processor: owns the parameters, their tree, the tuning and the
// engine, and drives the engine's block processing from the test thread.
class EngineFixture
{
public:
    explicit EngineFixture (double sampleRate = 44100.0);
    ~EngineFixture();

    // A playable shared state: every division on the first chord of "overtone_1" (pitch
    // classes 0 and 7), tempo `bpm`, no host sync.
    void setUpGrid (const juce::String& divisions, const juce::String& swing, const juce::String& clave, int bpm = 120);
    void setShared (const juce::Identifier& property, const juce::var& value);
    void setTreeProperty (const juce::Identifier& property, const juce::var& value);

    // Sets a parameter in its own units and refreshes the engine as the tree callback would.
    void setParameter (juce::RangedAudioParameter* parameter, float value);
    void setGenerate (bool on) { setParameter (parameters.generate, on ? 1.0f : 0.0f); }
    void setMute (bool on) { setParameter (parameters.instanceMute, on ? 1.0f : 0.0f); }

    void start(); // the play button
    void stop();

    // Runs one block of `size` samples and returns its MIDI; the events are also appended to
    // `events` with absolute times.
    juce::MidiBuffer runBlock (int size, juce::AudioPlayHead* playHead = nullptr, int midiTonic = -1,
                               const juce::MidiBuffer& input = {});
    void runSamples (std::int64_t total, int blockSize, juce::AudioPlayHead* playHead = nullptr);

    std::vector<std::int64_t> noteOnTimes (int channel = 1) const;

    // Engine internals for assertions.
    const std::vector<int>& divisionNotes() const { return engine->divisionNotes; }
    // True once each sounding division's pitch parameter holds the value that plays its note:
    // the engine's write-back reaches the parameters on a message-thread timer.
    bool pitchesWrittenBack (const std::vector<int>& notes) const;
    int heldLoopNote() const { return engine->heldLoopNote; }
    bool commandQueueAccepts (EngineCommand&& command) { return engine->commandQueue.tryEnqueue (std::move (command)); }
    int discardWaitingCommands(); // counts and drops the commands waiting in the queue
    // Takes the prepared note lists out of the waiting chord updates, so that the block builds
    // them itself; returns how many updates it changed.
    int dropPreparedNoteLists();
    const std::vector<bool>& accentPattern() const { return engine->accentPattern; }
    const std::vector<double>& pulseOnsets() const { return engine->pulseOnsets; }
    const std::vector<bool>& claveOnsets() const { return engine->claveOnsets; }
    const std::vector<std::vector<int>>& chordSequence() const { return engine->chordSequence; }
    double tempoMultiplier() const { return engine->tempoMultiplier.load(); }
    bool manualStart() const { return engine->manualStart; }
    void setManualStart (bool on) { engine->manualStart = on; }

    struct Processor : InertAudioProcessor
    {
        Processor() : InertAudioProcessor ("EngineFixture") {}
    };

    double sampleRate;
    std::shared_ptr<SharedState> shared;
    Processor processor;
    Parameters parameters;
    std::unique_ptr<APVTS> parameterState;
    CorvalinTuning tuning;
    std::unique_ptr<MelodyProcessor> engine;

    std::vector<TimedEvent> events;
    std::int64_t position = 0; // samples run so far
    juce::AudioBuffer<float> audio { 2, 4096 };
};
