// Drives the engine's block processing through ten minutes of audio under the heaviest loop
// settings and prints how long the blocks take (percentages are of the block's duration).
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

// Owns what the engine needs, as the plug-in's processor does.
struct BenchOwner : InertAudioProcessor
{
    BenchOwner() : InertAudioProcessor ("bench") {}
};

void setParameter (juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct Result
{
    int blockSize;
    double p50, p99, max; // microseconds
    long notes;
};

Result runBench (int blockSize)
{
    BenchOwner owner;
    Parameters parameters;
    APVTS parameterState (owner, parameters);
    CorvalinTuning tuning;
    auto shared = SharedState::getInstance();

    // The heaviest loop: 64 divisions of one chord, every pulse sounding, tempo 300.
    auto& state = shared->state;
    state.setProperty (IDs::harmonicTypeId, "heptatonic_overtone", nullptr);
    state.setProperty (IDs::divisions, "64", nullptr);
    const auto chords = shared->getNumChords();
    juce::StringArray rows;
    for (int r = 0; r < chords; ++r)
        rows.add (juce::String::repeatedString (r == chords - 1 ? "1" : "0", 64));
    state.setProperty (IDs::cellStates, rows.joinIntoString (","), nullptr);
    state.setProperty (IDs::swing, "3232", nullptr);
    state.setProperty (IDs::clave, "(332)x8", nullptr);
    state.setProperty (IDs::bpm, 300, nullptr);
    state.setProperty (IDs::tuningEnabled, true, nullptr);
    tuning.setCents (findTuningPreset ("Harmonic")->cents, "Harmonic");
    tuning.enabled = true;

    setParameter (parameters.corvalinDensity, 100);
    setParameter (parameters.corvalinNovelty, 100);
    setParameter (parameters.corvalinRhythmicTension, 50);
    setParameter (parameters.corvalinRangeBottom, 36);
    setParameter (parameters.corvalinRangeTop, 120);
    parameterState.state.setProperty (IDs::accentPattern, "1001001000100100", nullptr);
    parameterState.state.setProperty (IDs::tiePattern, "0100100010", nullptr);

    MelodyProcessor engine (parameters, parameterState, tuning);
    engine.updateFromParameterState();
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.manualStart = true;
        engine.startPlayback();
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);

    // One second to warm the caches and take the commands in, not timed.
    for (int i = 0; i < (int) (sampleRate / blockSize); ++i)
    {
        midi.clear();
        engine.process (audio, midi, nullptr, -1, sampleRate);
    }

    const auto blocks = (int) (seconds * sampleRate / blockSize);
    std::vector<double> micros;
    micros.reserve ((size_t) blocks);
    long notes = 0;

    for (int i = 0; i < blocks; ++i)
    {
        midi.clear();
        const auto begin = std::chrono::steady_clock::now();
        engine.process (audio, midi, nullptr, -1, sampleRate);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back (std::chrono::duration<double, std::micro> (end - begin).count());

        for (const auto metadata : midi)
            notes += metadata.getMessage().isNoteOn() ? 1 : 0;
    }

    std::sort (micros.begin(), micros.end());
    auto at = [&] (double q) { return micros[(size_t) std::min<double> ((double) micros.size() - 1, q * (double) micros.size())]; };
    return { blockSize, at (0.5), at (0.99), micros.back(), notes };
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    std::printf ("Engine block processing, %.0f s of audio at %.0f Hz: 64 divisions, density 100, tempo 300, \"Harmonic\" tuning\n\n",
                 seconds, sampleRate);
    std::printf ("%6s  %10s  %10s  %10s  %9s  %9s  %9s  %9s\n", "block", "p50 us", "p99 us", "max us", "p50 %", "p99 %", "max %", "notes");

    for (int blockSize : { 64, 512 })
    {
        const auto r = runBench (blockSize);
        const auto period = (double) blockSize / sampleRate * 1.0e6;
        std::printf ("%6d  %10.2f  %10.2f  %10.2f  %8.3f%%  %8.3f%%  %8.3f%%  %9ld\n", r.blockSize, r.p50, r.p99, r.max,
                     100.0 * r.p50 / period, 100.0 * r.p99 / period, 100.0 * r.max / period, r.notes);
    }

    printMelodyBenchRows();
    return 0;
}
