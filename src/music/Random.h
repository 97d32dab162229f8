#pragma once

#include <cstdint>
#include <random>

// Random draws for the engine. Every thread has its own generator, seeded once from the
// system's random source on its first draw, so no draw takes a lock or touches another
// thread's state.

// The calling thread's generator.
std::mt19937& threadRandomEngine();

// Uniform over min to max, both included. Swapped when min > max.
int randomInt (int min, int max);

// Reseeds the calling thread's generator, so a test can replay the same draws.
void seedThreadRandomEngine (std::uint32_t seed);
