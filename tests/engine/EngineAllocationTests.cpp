/*
 * Checks that the engine's block processing makes no heap allocations during playback, output
 * switches, muting, tuning changes, stopping and following a host transport. CountingHost prepares
 * the MIDI buffer, audio buffer and play head in advance and wraps only the engine's process call
 * in an AllocationCounter::ScopedCount, so building each block's input is never counted. Each test
 * runs a few uncounted blocks first. The last test checks that the counter sees only allocations
 * made on its own thread.
 */
#include "music/Identifiers.h"
#include "music/TuningPresets.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// Runs blocks the way a host does, with buffers prepared beforehand, and counts what the
// engine's block processing allocates.
struct CountingHost
{
    explicit CountingHost (EngineFixture& fixture) : f (fixture)
    {
        // The MIDI storage is reserved once here, outside any counted call.
        midi.ensureSize (65536);
        playHead.info.setBpm (120.0);
    }

    std::size_t run (int blocks, int blockSize, bool hostPlaying = false, bool withPlayHead = false)
    {
        std::size_t allocations = 0;
        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            // A note-on at the first sample and a note-off at the last give the engine channel-3
            // input to pass through in every block.
            midi.addEvent (juce::MidiMessage::noteOn (3, 50, (juce::uint8) 90), 0); // pass-through
            midi.addEvent (juce::MidiMessage::noteOff (3, 50), blockSize - 1);
            playHead.info.setIsPlaying (hostPlaying);
            playHead.info.setTimeInSamples (hostSamples);
            // One quarter note every 22050 samples is two per second at 44100 Hz, matching the 120
            // bpm set in the constructor.
            playHead.info.setPpqPosition ((double) hostSamples / 22050.0);

            // The block refers to the first blockSize samples of the two prepared channels, so
            // blockSize must stay at or below 1024.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, blockSize);
            {
                const AllocationCounter::ScopedCount count;
                f.engine->process (block, midi, withPlayHead ? &playHead : nullptr, -1, 44100.0);
                allocations += count.allocations();
            }
            // The host position moves only while the host plays, so a stopped host reports the
            // same time on every block.
            hostSamples += hostPlaying ? blockSize : 0;
        }
        return allocations;
    }

    EngineFixture& f;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> audio { 2, 1024 };
    FakePlayHead playHead;
    std::int64_t hostSamples = 0;
};
} // namespace

TEST (EngineAllocation, BlockProcessingNeverAllocates)
{
    EngineFixture f;
    f.setUpGrid ("64", "1111", "(2)x32", 300);
    f.setParameter (f.parameters.corvalinDensity, 100);
    f.setParameter (f.parameters.corvalinNovelty, 100);
    f.setParameter (f.parameters.corvalinRhythmicTension, 50);
    f.setTreeProperty (IDs::tiePattern, "1010011");
    f.setTreeProperty (IDs::accentPattern, "1001");
    f.tuning.setCents (findTuningPreset ("Harmonic")->cents, "Harmonic");
    f.setShared (IDs::tuningEnabled, true);

    CountingHost host (f);
    host.run (4, 512); // takes the commands in; the lists they replace go back to be freed

    f.start();
    EXPECT_EQ (host.run (2000, 256), 0u) << "start and steady state";

    f.setTreeProperty (IDs::melodyOutput, true);
    EXPECT_EQ (host.run (300, 256), 0u) << "output switch to the melody";
    f.setTreeProperty (IDs::melodyOutput, false);
    EXPECT_EQ (host.run (300, 256), 0u) << "output switch back to the loop";

    f.setMute (true);
    EXPECT_EQ (host.run (50, 256), 0u) << "mute";
    f.setMute (false);

    f.tuning.enabled = false;
    f.tuning.resetPending = true;
    f.setShared (IDs::tuningEnabled, false);
    EXPECT_EQ (host.run (50, 256), 0u) << "tuning off";

    f.stop();
    EXPECT_EQ (host.run (50, 256), 0u) << "stop";
}

TEST (EngineAllocation, FollowingTheHostNeverAllocates)
{
    EngineFixture f;
    f.setUpGrid ("16", "212", "(2)x8");
    f.setShared (IDs::dawSync, true);
    f.setParameter (f.parameters.corvalinDensity, 100);

    CountingHost host (f);
    // Four uncounted blocks, with the host stopped and the play head supplied, come before the
    // counted run.
    host.run (4, 512, false, true);
    EXPECT_EQ (host.run (1000, 128, true, true), 0u) << "host start and play";
    EXPECT_EQ (host.run (20, 128, false, true), 0u) << "host stop";
}

TEST (EngineAllocation, CounterSeesThisThreadsAllocationsOnly)
{
    const AllocationCounter::ScopedCount count;
    auto owned = std::make_unique<std::vector<int>> (100);
    const auto mine = count.allocations();
    // At least two allocations: the vector object owned by the unique_ptr and its storage for 100
    // ints.
    EXPECT_GE (mine, 2u);

    std::thread other ([] { std::vector<int> elsewhere (1000); });
    other.join();
    EXPECT_LE (count.allocations(), mine + 2); // the thread object itself, not the vector
}
