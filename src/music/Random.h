#pragma once

#include <cstdint>
#include <random>

// Random draws for code off the audio thread. Every thread has its own generator, seeded once
// from the system's random source on its first draw, so no draw takes a lock or touches another
// thread's state. The engine does not use these: its first draw on a new audio thread would
// make the loader allocate that thread's thread-local block, so it keeps generators of its own.

// The calling thread's generator.
std::mt19937& threadRandomEngine();

// Uniform over min to max, both included. Swapped when min > max.
int randomInt (int min, int max);

// Reseeds the calling thread's generator, so a test can replay the same draws.
void seedThreadRandomEngine (std::uint32_t seed);
