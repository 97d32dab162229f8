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
