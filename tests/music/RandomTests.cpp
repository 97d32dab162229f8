/*
 * Checks the per-thread random engine: seeding replays draws exactly, randomInt bounds are
 * inclusive, and each thread's engine is separate.
 */
#include "music/Random.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
std::vector<int> draws (int count, int min, int max)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back (randomInt (min, max));
    return values;
}
} // namespace

TEST (Random, SeedingReplaysTheSameDraws)
{
    seedThreadRandomEngine (1234);
    const auto first = draws (50, 0, 1000);
    // The raw engine call after seeding must also replay, so randomInt and direct engine use share
    // one generator state.
    const auto rawFirst = threadRandomEngine()();

    seedThreadRandomEngine (1234);
    EXPECT_EQ (draws (50, 0, 1000), first);
    EXPECT_EQ (threadRandomEngine()(), rawFirst);

    seedThreadRandomEngine (1235);
    EXPECT_NE (draws (50, 0, 1000), first);
}

TEST (Random, RangesAreInclusive)
{
    seedThreadRandomEngine (7);

    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (randomInt (0, 0), 0);

    std::vector<int> counts (100, 0);
    // 100000 draws over 100 values average 1000 each; 800 to 1200 catches a biased or clipped
    // range.
    for (int i = 0; i < 100000; ++i)
    {
        const auto v = randomInt (0, 99);
        ASSERT_TRUE (v >= 0 && v <= 99) << v;
        ++counts[(size_t) v];
    }
    for (int value = 0; value < 100; ++value)
        EXPECT_TRUE (counts[(size_t) value] > 800 && counts[(size_t) value] < 1200) << value << ": " << counts[(size_t) value];

    // Reversed bounds are taken as the same range.
    for (int i = 0; i < 100; ++i)
    {
        // With bounds given high first, values still fall in -5 to 5.
        const auto v = randomInt (5, -5);
        EXPECT_TRUE (v >= -5 && v <= 5) << v;
    }
}

TEST (Random, EachThreadHasItsOwnGenerator)
{
    seedThreadRandomEngine (99);
    const auto expected = draws (1000, 0, 1 << 20);

    // Other threads drawing at the same time neither disturb this thread's sequence nor share it.
    std::vector<int> otherA, otherB;
    std::thread a ([&] { seedThreadRandomEngine (99); otherA = draws (1000, 0, 1 << 20); });
    // Thread b never seeds, so its sequence must differ from the seeded one.
    std::thread b ([&] { otherB = draws (1000, 0, 1 << 20); });

    // This thread reseeds while the others run; its result must still match the first run.
    seedThreadRandomEngine (99);
    const auto mine = draws (1000, 0, 1 << 20);
    a.join();
    b.join();

    EXPECT_EQ (mine, expected);
    EXPECT_EQ (otherA, expected);
    EXPECT_NE (otherB, expected);
    EXPECT_NE (&threadRandomEngine(), nullptr);
}
