#pragma once

#include "InertAudioProcessor.h"
#include "engine/MelodyProcessor.h"
#include "music/CorvalinTuning.h"
#include "processor/APVTS.h"
#include "processor/Parameters.h"
#include "processor/SharedState.h"

#include <memory>
#include <optional>
#include <vector>

// Every row of the engine benchmark plays this long at this rate.
constexpr double benchSampleRate = 48000.0;
constexpr double benchSeconds = 600.0;

// What an engine needs around it, as the plug-in's processor owns them, and the engine once
// made, playing blocks of one size.
class BenchEngine
{
public:
    explicit BenchEngine (int blockSize);

    static void setParameter (juce::RangedAudioParameter* parameter, float value);

    // The heaviest loop: 64 divisions, all on chord row `row`, at tempo 300 with swing, clave
    // and the "Harmonic" tuning retuning every note.
    void setHeaviestLoop (int row);
    // Puts every division on chord row `row` (modulo the chord count: -1 is the last row).
    void setCells (int row);
    // Makes the engine; what it reads at construction is whatever is set by then.
    void makeEngine();
    void start();
    void stop();

    // One block; returns how long it took in microseconds.
    double timedBlock();
    void runUntimed (int blocks);
    int blocksPerSecond() const { return (int) (benchSampleRate / blockSize); }
    int timedBlockCount() const { return (int) (benchSeconds * benchSampleRate / blockSize); }

    const int blockSize;
    InertAudioProcessor owner { "bench" };
    Parameters parameters;
    APVTS parameterState { owner, parameters };
    CorvalinTuning tuning;
    std::shared_ptr<SharedState> shared = SharedState::getInstance();
    std::optional<MelodyProcessor> engine;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};

// Block times in microseconds, printed as p50, p99 and maximum, each also as a share of the
// block's duration (no line break).
void printBlockTimes (int blockSize, std::vector<double> micros);
