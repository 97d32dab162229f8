/*
 * Counts heap allocations inside engine->process to show that the audio path never allocates. Each
 * of the four phrase modes runs through phrase generation, freezing, a tonic change while frozen,
 * a save and restore during playback, unfreezing and stopping. countedBlocks wraps only the
 * process call in an AllocationCounter::ScopedCount, so buffers set up outside that call are not
 * counted. Each phase then expects a total of zero.
 */
#include "MelodyRun.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace melodytest;

namespace
{
std::size_t countedBlocks (MelodyRun& run, int blocks, int size = 256)
{
    juce::MidiBuffer midi;
    // Reserves room for the MIDI buffer up front, so events added during processing do not grow it
    // inside the counted region.
    midi.ensureSize (65536);
    juce::AudioBuffer<float> audio (2, size);
    std::size_t allocations = 0;
    for (int i = 0; i < blocks; ++i)
    {
        midi.clear();
        const AllocationCounter::ScopedCount count;
        run.engine->process (audio, midi, nullptr, -1, run.sampleRate);
        allocations += count.allocations();
    }
    return allocations;
}
} // namespace

TEST (MelodyAllocation, PhrasesFreezeAndRestoreNeverAllocateOnTheAudioThread)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        MelodyRun run (mode, 50u + (unsigned) mode);
        run.setUpGrid ("64", "1111", "(2)x32", 300);
        run.setParameter (run.parameters.wordsPerPhraseMax, 8.0f);
        run.setParameter (run.parameters.phraseNovelty, 100.0f);
        run.setTreeProperty (IDs::fixedEndingPosition, 40);
        run.setTreeProperty (IDs::fixedBeginningPosition, 17);
        // These eight uncounted blocks let the engine take in the new grid and settings before any
        // block is counted.
        countedBlocks (run, 8); // takes the new grid in; the replaced lists are freed elsewhere

        run.start();
        EXPECT_EQ (countedBlocks (run, 3000), 0u) << "mode " << mode << ": phrases";

        run.engine->requestPlayPhraseNow();
        run.setGenerate (false);
        EXPECT_EQ (countedBlocks (run, 2000), 0u) << "mode " << mode << ": freeze";

        run.setShared (IDs::tonic, 5);
        EXPECT_EQ (countedBlocks (run, 200), 0u) << "mode " << mode << ": tonic change while frozen";

        // createFrozenState and restoreFrozenState run outside any counted call; only the blocks
        // that play the restored state afterwards are checked.
        const auto saved = run.engine->createFrozenState();
        run.engine->restoreFrozenState (saved);
        EXPECT_EQ (countedBlocks (run, 1000), 0u) << "mode " << mode << ": restore while playing";

        run.setGenerate (true);
        EXPECT_EQ (countedBlocks (run, 2000), 0u) << "mode " << mode << ": unfreeze";

        run.stop();
        EXPECT_EQ (countedBlocks (run, 20), 0u) << "mode " << mode << ": stop";
    }
}
