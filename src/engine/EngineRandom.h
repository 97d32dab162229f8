#pragma once

#include <cstdint>
#include <random>

// The engine's own generator for the loop's rolls. Seeded on the message thread when the engine
// is built, so the audio thread never opens the system's random source; tests seed it to
// replay a run. Used under the engine mutex only.
class EngineRandom
{
public:
    EngineRandom() : engine (std::random_device{}()) {}
    explicit EngineRandom (std::uint32_t seedValue) : engine (seedValue) {}

    void seed (std::uint32_t value) { engine.seed (value); }

    // Uniform in [min, max], both included; a reversed pair is read the right way round.
    int nextInt (int min, int max)
    {
        if (max < min)
            std::swap (min, max);
        if (min == max)
            return min;
        // Plain modulo reduction over a 32-bit draw: unbiased enough for ranges this small and,
        // unlike the standard distributions, identical on every library.
        const auto span = (std::uint64_t) ((std::int64_t) max - (std::int64_t) min) + 1;
        return (int) ((std::int64_t) min + (std::int64_t) (engine() % span));
    }

    std::mt19937& generator() noexcept { return engine; }

private:
    std::mt19937 engine;
};
