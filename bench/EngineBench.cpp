// Drives the engine's block processing through ten minutes of audio under the heaviest loop
// settings and prints how long the blocks take (percentages are of the block's duration).
#include "BenchSupport.h"
#include "MelodyBench.h"
#include "music/Identifiers.h"

#include <cstdio>
#include <vector>

namespace
{
// The heaviest loop: 64 divisions of one chord, every pulse sounding; prints its row.
void runLoopBench (int blockSize)
{
    BenchEngine bench (blockSize);
    auto& parameters = bench.parameters;
    bench.setHeaviestLoop (-1);
    BenchEngine::setParameter (parameters.corvalinDensity, 100);
    BenchEngine::setParameter (parameters.corvalinNovelty, 100);
    BenchEngine::setParameter (parameters.corvalinRhythmicTension, 50);
    BenchEngine::setParameter (parameters.corvalinRangeBottom, 36);
    BenchEngine::setParameter (parameters.corvalinRangeTop, 120);
    bench.parameterState.state.setProperty (IDs::accentPattern, "1001001000100100", nullptr);
    bench.parameterState.state.setProperty (IDs::tiePattern, "0100100010", nullptr);

    bench.makeEngine();
    bench.engine->updateFromParameterState();
    bench.start();
    bench.runUntimed (bench.blocksPerSecond()); // one second to warm the caches and take the commands in

    const auto blocks = bench.timedBlockCount();
    std::vector<double> micros;
    micros.reserve ((size_t) blocks);
    long notes = 0;
    for (int i = 0; i < blocks; ++i)
    {
        micros.push_back (bench.timedBlock());
        for (const auto metadata : bench.midi)
            notes += metadata.getMessage().isNoteOn() ? 1 : 0;
    }

    std::printf ("%6d  ", blockSize);
    printBlockTimes (blockSize, std::move (micros));
    std::printf ("  %9ld\n", notes);
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    std::printf ("Engine block processing, %.0f s of audio at %.0f Hz: 64 divisions, density 100, tempo 300, \"Harmonic\" tuning\n\n",
                 benchSeconds, benchSampleRate);
    std::printf ("%6s  %10s  %10s  %10s  %9s  %9s  %9s  %9s\n", "block", "p50 us", "p99 us", "max us", "p50 %", "p99 %", "max %", "notes");

    for (int blockSize : { 64, 512 })
        runLoopBench (blockSize);

    printMelodyBenchRows();
    return 0;
}
