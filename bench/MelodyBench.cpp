// The melody rows of the engine benchmark (percentages are of the block's duration).
#include "InertAudioProcessor.h"
#include "MelodyBench.h"

#include "engine/MelodyProcessor.h"
#include "music/CorvalinTuning.h"
#include "music/Identifiers.h"
#include "music/TuningPresets.h"
#include "processor/APVTS.h"
#include "processor/Parameters.h"
#include "processor/SharedState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double seconds = 600.0;

struct MelodyBenchOwner : InertAudioProcessor
{
    MelodyBenchOwner() : InertAudioProcessor ("melody bench") {}
};

void setParameter (juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// One engine playing the melody in Fix Phrase Ending with eight words per phrase and
// development 100 on 64 divisions at tempo 300, every note retuned.
struct MelodySetup
{
    explicit MelodySetup (int blockSizeToUse) : blockSize (blockSizeToUse)
    {
        auto& state = shared->state;
        state.setProperty (IDs::harmonicTypeId, "heptatonic_overtone", nullptr);
        state.setProperty (IDs::divisions, "64", nullptr);
        setCells (0);
        state.setProperty (IDs::swing, "3232", nullptr);
        state.setProperty (IDs::clave, "(332)x8", nullptr);
        state.setProperty (IDs::bpm, 300, nullptr);
        state.setProperty (IDs::tonic, 0, nullptr);
        state.setProperty (IDs::tuningEnabled, true, nullptr);
        tuning.setCents (findTuningPreset ("Harmonic")->cents, "Harmonic");
        tuning.enabled = true;

        setParameter (parameters.syllableLength, 100);
        setParameter (parameters.phraseNovelty, 100);
        setParameter (parameters.wordsPerPhraseMin, 8);
        setParameter (parameters.wordsPerPhraseMax, 8);
        setParameter (parameters.minPhraseSpacing, 3);
        setParameter (parameters.melodyRangeBottom, 36);
        setParameter (parameters.melodyRangeTop, 120);
        setParameter (parameters.phraseMode, 2);
        parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
        parameterState.state.setProperty (IDs::fixedEndingPosition, 47, nullptr);
        parameterState.state.setProperty (IDs::mpeEnabled, true, nullptr);

        engine.updateFromParameterState();
        midi.ensureSize (65536);
        runUntimed (8);
        start();
        runUntimed ((int) (sampleRate / blockSize)); // one second to warm up
    }

    // Puts every division on chord row `row` (modulo the chord count).
    void setCells (int row)
    {
        const auto chords = shared->getNumChords();
        juce::StringArray rows;
        for (int r = 0; r < chords; ++r)
            rows.add (juce::String::repeatedString (r == row % chords ? "1" : "0", 64));
        shared->state.setProperty (IDs::cellStates, rows.joinIntoString (","), nullptr);
    }

    void start()
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.manualStart = true;
        engine.startPlayback();
    }

    void stop()
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.stopPlayback();
    }

    double timedBlock()
    {
        midi.clear();
        const auto begin = std::chrono::steady_clock::now();
        engine.process (audio, midi, nullptr, -1, sampleRate);
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::micro> (end - begin).count();
    }

    void runUntimed (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            timedBlock();
    }

    int blockSize;
    MelodyBenchOwner owner;
    Parameters parameters;
    APVTS parameterState { owner, parameters };
    CorvalinTuning tuning;
    std::shared_ptr<SharedState> shared = SharedState::getInstance();
    MelodyProcessor engine { parameters, parameterState, tuning };
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};

double percentile (std::vector<double>& micros, double q)
{
    std::sort (micros.begin(), micros.end());
    return micros[(size_t) std::min<double> ((double) micros.size() - 1, q * (double) micros.size())];
}

void printRow (const char* label, int blockSize, std::vector<double> micros)
{
    const auto period = (double) blockSize / sampleRate * 1.0e6;
    const auto p50 = percentile (micros, 0.5);
    const auto p99 = percentile (micros, 0.99);
    const auto max = micros.back();
    std::printf ("%-34s %6d  %10.2f  %10.2f  %10.2f  %8.3f%%  %8.3f%%  %8.3f%%\n", label, blockSize, p50, p99, max,
                 100.0 * p50 / period, 100.0 * p99 / period, 100.0 * max / period);
}
} // namespace

void printMelodyBenchRows()
{
    std::printf ("\nMelody output, %.0f s at %.0f Hz: Fix Phrase Ending, 8 words, development 100, 64 divisions, tempo 300\n\n",
                 seconds, sampleRate);
    std::printf ("%-34s %6s  %10s  %10s  %10s  %9s  %9s  %9s\n", "case", "block", "p50 us", "p99 us", "max us", "p50 %",
                 "p99 %", "max %");

    std::vector<double> regenerations;
    for (int blockSize : { 64, 512 })
    {
        MelodySetup setup (blockSize);

        // Blocks in which a new phrase was generated, told apart through the melody hook.
        bool regenerated = false;
        if (blockSize == 64)
            setup.engine.melodyCallback = [&regenerated] (const Melody&, int, int, bool, bool inPlace)
            {
                regenerated = regenerated || ! inPlace;
            };

        const auto blocks = (int) (seconds * sampleRate / blockSize);
        std::vector<double> micros;
        micros.reserve ((size_t) blocks);
        for (int i = 0; i < blocks; ++i)
        {
            regenerated = false;
            micros.push_back (setup.timedBlock());
            if (regenerated)
                regenerations.push_back (micros.back());
        }
        printRow ("melody, steady state", blockSize, std::move (micros));
    }

    if (! regenerations.empty())
        printRow ("blocks with a phrase regeneration", 64, regenerations);

    {
        MelodySetup setup (64);
        setParameter (setup.parameters.generate, 0);
        setup.engine.updateFromParameterState();
        setup.runUntimed (2000);

        std::vector<double> micros;
        for (int i = 0; i < 500; ++i)
        {
            setup.setCells (i + 1);
            setup.shared->state.setProperty (IDs::tonic, (i * 5 + 1) % 12, nullptr);
            micros.push_back (setup.timedBlock());
            setup.runUntimed (20);
        }
        printRow ("frozen chord update + tonic change", 64, std::move (micros));
    }

    {
        MelodySetup setup (64);
        std::vector<double> micros;
        for (int i = 0; i < 500; ++i)
        {
            setup.runUntimed (40);
            setup.stop();
            micros.push_back (setup.timedBlock());
            setup.start();
        }
        printRow ("stop with MPE on", 64, std::move (micros));
    }
}
