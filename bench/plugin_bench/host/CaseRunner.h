#pragma once

#include "BenchCase.h"

#include <vector>

// Calls around every process call, on the processing thread (for counting; must not allocate).
struct ProcessCallHooks
{
    void (*before) () = nullptr;
    void (*after) () = nullptr;
};

struct RunOptions
{
    double sampleRate = 48000.0;
    int blockSize = 64;
    double seconds = 600.0;
    bool realtimePriority = true;
    ProcessCallHooks hooks;
};

struct RunResult
{
    std::vector<float> microsecondsPerBlock;
    int64_t noteEvents = 0;
    bool realtimePriority = false; // whether the processing thread got it
};

// Drives one instance through a case: a processing thread renders the moving transport block by
// block as fast as it can, and at every second of audio hands over to the calling (message)
// thread, which makes the case's changes and runs the plug-in's message-thread work.
struct CaseRunner
{
    static RunResult run (HostedInstance& instance, BenchCase benchCase, const RunOptions& options);
};
