// The melody rows of the engine benchmark (percentages are of the block's duration).
#include "MelodyBench.h"
#include "BenchSupport.h"
#include "music/Identifiers.h"

#include <cstdio>
#include <vector>

namespace
{
// One engine playing the melody in Fix Phrase Ending with eight words per phrase and
// development 100 on 64 divisions at tempo 300, every note retuned.
struct MelodySetup : BenchEngine
{
    explicit MelodySetup (int blockSizeToUse) : BenchEngine (blockSizeToUse)
    {
        // Here the engine exists before the loop settings are written, and
        // updateFromParameterState below reads the parameters only after all of them are set.
        makeEngine();
        setHeaviestLoop (0);
        shared->state.setProperty (IDs::tonic, 0, nullptr);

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

        engine->updateFromParameterState();
        // Eight blocks run while stopped before playback starts, then one second of playing blocks
        // runs before anything is timed.
        runUntimed (8);
        start();
        runUntimed (blocksPerSecond()); // one second to warm up
    }
};

void printRow (const char* label, int blockSize, std::vector<double> micros)
{
    std::printf ("%-34s %6d  ", label, blockSize);
    printBlockTimes (blockSize, std::move (micros));
    std::printf ("\n");
}
} // namespace

void printMelodyBenchRows()
{
    std::printf ("\nMelody output, %.0f s at %.0f Hz: Fix Phrase Ending, 8 words, development 100, 64 divisions, tempo 300\n\n",
                 benchSeconds, benchSampleRate);
    std::printf ("%-34s %6s  %10s  %10s  %10s  %9s  %9s  %9s\n", "case", "block", "p50 us", "p99 us", "max us", "p50 %",
                 "p99 %", "max %");

    std::vector<double> regenerations;
    for (int blockSize : { 64, 512 })
    {
        MelodySetup setup (blockSize);

        // Blocks in which a new phrase was generated, told apart through the melody hook.
        bool regenerated = false;
        // The hook is installed only for the 64-sample pass, so the regeneration row holds
        // 64-sample blocks only, matching the block size printed for it.
        if (blockSize == 64)
            setup.engine->melodyCallback = [&regenerated] (const Melody&, int, int, bool, bool inPlace)
            {
                // A call with inPlace false marks a new phrase, and the OR keeps the flag set if
                // the hook fires more than once in a block.
                regenerated = regenerated || ! inPlace;
            };

        const auto blocks = setup.timedBlockCount();
        std::vector<double> micros;
        micros.reserve ((size_t) blocks);
        for (int i = 0; i < blocks; ++i)
        {
            // The flag is reset per block so it describes only that block; regeneration blocks
            // also stay in the steady-state figures.
            regenerated = false;
            micros.push_back (setup.timedBlock());
            if (regenerated)
                regenerations.push_back (micros.back());
        }
        printRow ("melody, steady state", blockSize, std::move (micros));
    }

    // The row is printed only if at least one regeneration was seen.
    if (! regenerations.empty())
        printRow ("blocks with a phrase regeneration", 64, regenerations);

    {
        MelodySetup setup (64);
        // With generate at 0, the engine is refreshed and then plays 2000 untimed blocks, about
        // 2.7 s at 64 samples.
        BenchEngine::setParameter (setup.parameters.generate, 0);
        setup.engine->updateFromParameterState();
        setup.runUntimed (2000);

        std::vector<double> micros;
        for (int i = 0; i < 500; ++i)
        {
            // The sounding row advances each pass, wrapping through setCells' modulo. The tonic
            // moves by fifths: i = 0, 1, 2, 3 gives 1, 6, 11, 4.
            setup.setCells (i + 1);
            setup.shared->state.setProperty (IDs::tonic, (i * 5 + 1) % 12, nullptr);
            // Only the block right after the change is timed, and 20 untimed blocks separate one
            // change from the next.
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
            // Plays 40 blocks (2560 samples, about 53 ms), stops, and times the first block after
            // the stop, then restarts for the next round.
            setup.runUntimed (40);
            setup.stop();
            micros.push_back (setup.timedBlock());
            setup.start();
        }
        printRow ("stop with MPE on", 64, std::move (micros));
    }
}
