#pragma once

#include "InertAudioProcessor.h"
#include "engine/MelodyProcessor.h"
#include "music/CorvalinTuning.h"
#include "processor/APVTS.h"
#include "processor/Parameters.h"
#include "processor/SharedState.h"

#include <memory>
#include <vector>

// Every row of the engine benchmark plays this long at this rate.
constexpr double benchSampleRate = 48000.0;
constexpr double benchSeconds = 600.0;

// One engine with what it needs around it, as the plug-in's processor owns them, playing blocks
// of one size. The loop settings start at the heaviest: 64 divisions at tempo 300 with swing,
// clave and the "Harmonic" tuning retuning every note.
class BenchEngine
{
public:
    explicit BenchEngine (int blockSize);

    static void setParameter (juce::RangedAudioParameter* parameter, float value);

    // Puts every division on chord row `row` (modulo the chord count).
    void setCells (int row);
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
    MelodyProcessor engine { parameters, parameterState, tuning };
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};

// Block times in microseconds, printed as p50, p99 and maximum, each also as a share of the
// block's duration (no line break).
void printBlockTimes (int blockSize, std::vector<double> micros);
