#include "engine/LoopCandidates.h"
#include "engine/PulseClock.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The candidates listed one by one over the whole range, as the loop once collected them.
std::vector<int> listed (const std::vector<int>& chord, int a, int b)
{
    const auto bottom = std::max (0, std::min (a, b));
    const auto top = std::min (127, std::max (a, b));
    std::vector<int> out;
    for (auto pitchClass : chord)
        if (pitchClass >= 0 && pitchClass <= 11)
            for (int note = 0; note <= 127; ++note)
                if (note >= bottom && note <= top && note % 12 == pitchClass)
                    out.push_back (note);
    return out;
}
} // namespace

// Counted and indexed in place, the candidates are the listed ones in the same order, so a
// roll draws the same note: over random chords (repeated, out-of-range and missing classes
// included) and ranges (reversed, empty, beyond 0-127).
TEST (LoopCandidates, AreTheListedNotesInTheSameOrder)
{
    std::mt19937 random (7);
    const auto draw = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    for (int trial = 0; trial < 20000; ++trial)
    {
        std::vector<int> chord ((size_t) draw (0, 6));
        for (auto& pitchClass : chord)
            pitchClass = draw (-2, 13);
        const auto a = draw (-20, 150), b = draw (-20, 150);

        const auto expected = listed (chord, a, b);
        const LoopCandidates candidates { chord, a, b };
        ASSERT_EQ (candidates.count(), (int) expected.size()) << trial;
        for (int i = 0; i < (int) expected.size(); ++i)
            ASSERT_EQ (candidates.at (i), expected[(size_t) i]) << trial << " index " << i;
        EXPECT_EQ (candidates.at ((int) expected.size()), -1);
        EXPECT_EQ (candidates.at (-1), -1);
    }
}

// The pulse search visits only the beats whose pulses can fall in the block: it finds what a
// search over every beat around the block finds, for random onsets, tempos and block starts.
TEST (PulseClockSearch, FindsThePulsesAFullSearchFinds)
{
    std::mt19937 random (11);
    const auto uniform = [&random] (double low, double high) { return std::uniform_real_distribution<double> (low, high) (random); };

    for (int trial = 0; trial < 5000; ++trial)
    {
        // Rising onsets (as swing makes them) take the search's binary path; a third of them
        // repeat an onset, and some lie outside the beat.
        std::vector<double> onsets ((size_t) std::uniform_int_distribution<int> (1, 12) (random));
        for (auto& onset : onsets)
            onset = trial % 5 == 0 ? uniform (-1.5, 2.5) : uniform (0.0, 1.0);
        if (trial % 7 == 0)
            onsets.back() = onsets.front();
        if (trial % 3 != 1)
            std::sort (onsets.begin(), onsets.end());

        const PulseClock clock { uniform (-2.0, 50.0), (std::int64_t) uniform (0.0, 1.0e6), uniform (2.0, 60000.0) };
        const auto blockStart = clock.anchorSample + (std::int64_t) uniform (0.0, 2.0e5);
        const auto blockSize = trial % 2 == 0 ? 64 : 512;

        std::vector<std::pair<int, int>> found, expected;
        clock.forEachPulse (blockStart, blockSize, onsets, [&found] (int offset, int index, double) { found.push_back ({ offset, index }); });

        const auto first = (std::int64_t) std::floor (clock.beatAt (blockStart)) - 1;
        const auto last = (std::int64_t) std::floor (clock.beatAt (blockStart + blockSize)) + 1;
        for (auto k = first; k <= last; ++k)
            for (size_t i = 0; i < onsets.size(); ++i)
                if (const auto offset = clock.sampleOf ((double) k + onsets[i]) - blockStart; offset >= 0 && offset < blockSize)
                    expected.push_back ({ (int) offset, (int) i });

        ASSERT_EQ (found, expected) << trial;
    }
}

// A host that reports a position absurdly far into the song gets silence, not a hang or an
// overflowed beat number.
TEST (PulseClockSearch, FarBeatsPlayNothing)
{
    const std::vector<double> onsets { 0.0, 0.25, 0.5, 0.75 };
    for (const auto beat : { 1.0e15, -1.0e15, 1.0e300, -1.0e300 })
    {
        const PulseClock clock { beat, 0, 2400.0 };
        int visits = 0;
        clock.forEachPulse (0, 512, onsets, [&visits] (int, int, double) { ++visits; });
        EXPECT_EQ (visits, 0) << beat;
    }
}
