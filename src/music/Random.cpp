/*
 * Keeps one Mersenne Twister per thread, seeded lazily from std::random_device, and draws uniform
 * integers from it.
 */
#include "Random.h"

#include <utility>

namespace
{
struct ThreadRandomState
{
    std::mt19937 engine;
    bool seeded = false;
};

ThreadRandomState& threadState()
{
    thread_local ThreadRandomState state;
    return state;
}
} // namespace

std::mt19937& threadRandomEngine()
{
    auto& state = threadState();

    if (! state.seeded)
    {
        // Opened once per thread, only for the seed.
        std::random_device threadRandomDevice;
        state.engine.seed (threadRandomDevice());
        state.seeded = true;
    }

    return state.engine;
}

int randomInt (int min, int max)
{
    // randomInt (6, 1) draws like randomInt (1, 6).
    if (min > max)
        std::swap (min, max);

    std::uniform_int_distribution<int> distribution (min, max);
    return distribution (threadRandomEngine());
}

void seedThreadRandomEngine (std::uint32_t seed)
{
    auto& state = threadState();
    state.engine.seed (seed);
    // Marking it seeded keeps the first draw from replacing the test's seed with a random one.
    state.seeded = true;
}
