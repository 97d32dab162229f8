#pragma once

#include <juce_events/juce_events.h>

// JUCE's message manager for the targets that build processors, created on first use on the
// fuzzing thread and kept for the whole process, so no run pays for its start-up and nothing
// is torn down while the fuzzer reports. Its loop is not run: the loads post at most one
// async update each, and the instance timers only read back what processing reported.
inline void ensureJuceIsRunning()
{
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}
