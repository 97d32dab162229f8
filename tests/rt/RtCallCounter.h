#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Counts what a plug-in does on the processing thread that a real-time thread must not: heap
// allocations and frees, and blocking lock, wait and sleep calls. The test executable
// interposes malloc & co. and the pthread lock calls (exported with a dynamic list, so a
// dlopen'ed plug-in's calls bind to them; operator new and delete reach malloc and free).
// Only calls made while the calling thread is inside a process call are looked at, and only
// those with a frame of a watched module (the plug-in) on the stack are the plug-in's; the
// rest are the host's own and are reported apart.
struct RtCallCounter
{
    enum Kind { allocation, deallocation, mutexLock, otherBlockingCall, numKinds };

    // Setup, before counting: modules whose file path contains this text are the plug-in.
    static void watchModulesContaining (const char* pathPart);
    static void clearWatchedModules();

    // Setup, after the plug-in is loaded: calls made under this function of a watched module
    // (its demangled name without the argument list) are counted apart as host automation,
    // not as the plug-in's. JUCE's VST3 wrapper hands every parameter the host changes in a
    // block to the parameter's listeners, which takes the parameter's and the parameter
    // adapter's listener locks; that path is JUCE's, runs only when the host automates, and
    // is not reachable from the plug-in's own processing. Returns false when the function
    // is not found (the calls then stay the plug-in's).
    static bool countApartCallsUnder (const char* functionName);

    // Processing thread.
    static void beginProcessCall();
    static void endProcessCall();

    struct MutexUse
    {
        const void* mutex = nullptr;
        int64_t locks = 0;
        int maxLocksInOneCall = 0;
    };

    struct Report
    {
        int64_t plugin[numKinds] {};
        int64_t host[numKinds] {};
        int64_t hostAutomation[numKinds] {}; // under a function given to countApartCallsUnder
        int64_t processCalls = 0;
        std::vector<MutexUse> pluginMutexes;       // every mutex the plug-in locked, in first-use order
        std::vector<std::string> firstOffenders;   // "kind: module+offset <- ..." of the first few

        // The plug-in's heap calls and blocking calls, less the allowed mutexes, each locked at
        // most once per process call: the engine's own, and in the VST3 deliverable also the
        // callback lock that JUCE's VST3 wrapper takes around every block.
        int64_t forbiddenCalls (int allowedMutexes = 1) const;
        std::string describe() const;
    };

    // Returns what was counted since the last call and starts again from zero.
    static Report takeReport();
};
