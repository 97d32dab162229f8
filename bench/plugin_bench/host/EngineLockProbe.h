#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// What the engine lock did since the last look, as the plug-in's own module reports it.
struct LockFigures
{
    double longestMessageHoldUs = 0.0; // the message thread's longest hold of the engine lock
    double longestBlockWaitUs = 0.0;   // the longest time a process call waited for it
    int64_t blocksThatWaited = 0;
};

// Finds, in an already loaded plug-in module, the function through which Corvalin reports its
// engine lock figures (absent from the baseline: then every take is zero).
class EngineLockProbe
{
public:
    EngineLockProbe() = default;
    // The path a plug-in was loaded from: a VST3 bundle or a CLAP module.
    explicit EngineLockProbe (const juce::String& pluginPath);

    bool isAvailable() const noexcept { return take != nullptr; }
    // Any thread; reads and zeroes the plug-in's figures. Never allocates.
    LockFigures takeFigures() const noexcept;

private:
    using TakeFunction = void (*) (int64_t*, int64_t*, int64_t*);
    TakeFunction take = nullptr;
};
