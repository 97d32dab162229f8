/*
 * Sets up one engine outside any host, gives it a demanding loop, and times its block processing.
 * The constructor reserves MIDI space. setHeaviestLoop and setCells write the shared state.
 * makeEngine builds the engine from the parameters, parameter tree and tuning held here. start and
 * stop change playback under the engine's mutex. timedBlock times a single process call, and
 * printBlockTimes turns the collected times into percentiles.
 */
#include "BenchSupport.h"

#include "music/Identifiers.h"
#include "music/TuningPresets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

BenchEngine::BenchEngine (int blockSizeToUse) : blockSize (blockSizeToUse)
{
    // Reserves 65536 bytes of event space up front, so the buffer is less likely to grow during
    // timed blocks.
    midi.ensureSize (65536);
}

void BenchEngine::setHeaviestLoop (int row)
{
    auto& state = shared->state;
    state.setProperty (IDs::harmonicTypeId, "heptatonic_overtone", nullptr);
    state.setProperty (IDs::divisions, "64", nullptr);
    // setCells sizes its rows by the chord count read at call time, so it comes after the harmonic
    // type is set.
    setCells (row);
    state.setProperty (IDs::swing, "3232", nullptr);
    state.setProperty (IDs::clave, "(332)x8", nullptr);
    state.setProperty (IDs::bpm, 300, nullptr);
    state.setProperty (IDs::tuningEnabled, true, nullptr);
    // Both the state flag and the tuning object itself are switched on.
    tuning.setCents (findTuningPreset ("Harmonic")->cents, "Harmonic");
    tuning.enabled = true;
}

void BenchEngine::makeEngine()
{
    engine.emplace (parameters, parameterState, tuning);
}

void BenchEngine::setParameter (juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void BenchEngine::setCells (int row)
{
    const auto chords = shared->getNumChords();
    // A double modulo maps any row into range: with 6 chords, -1 gives (-1 + 6) % 6 = 5, the last
    // row, and 7 gives 1.
    const auto sounding = (row % chords + chords) % chords;
    juce::StringArray rows;
    for (int r = 0; r < chords; ++r)
        rows.add (juce::String::repeatedString (r == sounding ? "1" : "0", 64));
    shared->state.setProperty (IDs::cellStates, rows.joinIntoString (","), nullptr);
}

void BenchEngine::start()
{
    const std::lock_guard<std::mutex> lock (engine->engineMutex);
    engine->manualStart = true;
    engine->startPlayback();
}

void BenchEngine::stop()
{
    const std::lock_guard<std::mutex> lock (engine->engineMutex);
    engine->stopPlayback();
}

double BenchEngine::timedBlock()
{
    // Clearing happens before the clock starts, so it is not counted, and this block's MIDI stays
    // readable after the call.
    midi.clear();
    const auto begin = std::chrono::steady_clock::now();
    engine->process (audio, midi, nullptr, -1, benchSampleRate);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro> (end - begin).count();
}

void BenchEngine::runUntimed (int blocks)
{
    for (int i = 0; i < blocks; ++i)
        timedBlock();
}

void printBlockTimes (int blockSize, std::vector<double> micros)
{
    std::sort (micros.begin(), micros.end());
    // The index is q times the count, truncated and clamped to the last element: with 1000 times,
    // 0.5 gives index 500 and 0.99 gives index 990.
    const auto at = [&] (double q) { return micros[(size_t) std::min<double> ((double) micros.size() - 1, q * (double) micros.size())]; };
    // The block's real-time duration in microseconds, for example 512 / 48000 × 1e6 ≈ 10666.7, or
    // about 1333.3 for 64 samples.
    const auto period = (double) blockSize / benchSampleRate * 1.0e6;
    const auto p50 = at (0.5), p99 = at (0.99), max = micros.back();
    std::printf ("%10.2f  %10.2f  %10.2f  %8.3f%%  %8.3f%%  %8.3f%%", p50, p99, max, 100.0 * p50 / period,
                 100.0 * p99 / period, 100.0 * max / period);
}
