#pragma once

#include "BenchCase.h"
#include "EngineLockProbe.h"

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
    // When given, the plug-in's engine lock figures are taken after every block (untimed).
    const EngineLockProbe* lockProbe = nullptr;
    // Under callgrind, collects the cost of the first process call only (run with
    // --collect-atstart=no); elsewhere it does nothing.
    bool profileFirstBlock = false;
};

struct RunResult
{
    std::vector<float> microsecondsPerBlock;
    // With a lock probe: how long each block waited for the engine lock (else empty), and the
    // message thread's longest hold of it over the run, its set-up included.
    std::vector<float> lockWaitMicrosecondsPerBlock;
    double longestMessageHoldUs = 0.0;
    long firstBlockPageFaults = 0; // page faults of the processing thread in the first block
    int blocksPerSecond = 0; // the first block of each second follows the message thread's turn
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
