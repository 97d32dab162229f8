#pragma once

#include <cstddef>
#include <cstdint>

// Every target defines this entry point. The libFuzzer build links libFuzzer's own main; the
// test build links FuzzReplayMain.cpp, which replays the seed corpus and then runs a short
// mutation loop of its own.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Stops the process with a message when a property of the code under test does not hold, so
// that both drivers report the input that broke it.
[[noreturn]] void fuzzCheckFailed (const char* what, const char* file, int line);

#define FUZZ_CHECK(condition) \
    do { if (! (condition)) fuzzCheckFailed (#condition, __FILE__, __LINE__); } while (false)

// Puts the input into a file in place of what it held: one open, write and close, where
// juce::File::replaceWithData makes, fills and renames a temporary file for every input. The
// reader under test still opens and reads a real file. False when the write fails.
bool writeFuzzInputFile (const char* path, const uint8_t* data, size_t size);
