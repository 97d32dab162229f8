/*
 * Checks that the engine's clock places note-ons on sample positions set only by tempo, swing and
 * sample rate, whatever the block size, and that a tempo of zero falls back to 120 bpm. A helper
 * runs a fresh fixture for two seconds with a sixteen-division grid at full density and returns
 * the first note-on times.
 */
#include "support/EngineFixture.h"

#include "music/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
// Builds its own fixture at the given sample rate, plays two seconds in blocks of `blockSize` and
// keeps at most `count` note-on times; fewer come back if fewer notes played.
std::vector<std::int64_t> firstNoteOns (int blockSize, const juce::String& swing, double sampleRate, int count)
{
    EngineFixture f (sampleRate);
    f.setUpGrid ("16", swing, "(2)x8");
    f.setParameter (f.parameters.corvalinDensity, 100);
    f.start();
    f.runSamples ((std::int64_t) (sampleRate * 2), blockSize);
    auto times = f.noteOnTimes();
    if ((int) times.size() > count)
        times.resize ((size_t) count);
    return times;
}
} // namespace

TEST (EngineClock, StraightSixteenthsLandOnTheSameSamplesForAnyBlockSize)
{
    // A sixteenth at 120 bpm and 44.1 kHz is 5512.5 samples, and each onset is floor(k × 5512.5):
    // k = 1 gives 5512 and k = 3 gives 16537.
    const std::vector<std::int64_t> expected { 0, 5512, 11025, 16537, 22050, 27562, 33075, 38587, 44100 };

    for (int blockSize : { 64, 441, 512, 1000, 30000 }) // the last is longer than a beat
        EXPECT_EQ (firstNoteOns (blockSize, "1111", 44100.0, 9), expected) << "block size " << blockSize;
}

TEST (EngineClock, SwingShapesThePulsesOfEachBeat)
{
    // At 48 kHz a beat is 24000 samples, and swing "212" puts its pulses at 0, 0.4 and 0.6 of the
    // beat: 0, 9600 and 14400, then 24000, 33600 and 38400 in the next beat.
    const std::vector<std::int64_t> expected { 0, 9600, 14400, 24000, 33600, 38400 };
    EXPECT_EQ (firstNoteOns (512, "212", 48000.0, 6), expected);
}

TEST (EngineClock, TempoZeroFallsBackToTheDefault)
{
    EngineFixture f;
    // The trailing 0 is the tempo given to the grid.
    f.setUpGrid ("16", "1111", "(2)x8", 0);
    f.setParameter (f.parameters.corvalinDensity, 100);
    f.start();
    f.runSamples (30000, 512);
    const auto times = f.noteOnTimes();
    ASSERT_GE (times.size(), 5u);
    // The fifth note starts the second beat, four sixteenths of 5512.5 samples in.
    EXPECT_EQ (times[4], 22050); // 120 bpm
}
