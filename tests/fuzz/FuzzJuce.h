#pragma once

#include <juce_events/juce_events.h>

// JUCE's message manager for the targets that build processors, created on first use on the
// fuzzing thread and kept for the whole process, so no run pays for its start-up and nothing
// is torn down while the fuzzer reports.
inline void ensureJuceIsRunning()
{
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

// Runs whatever the code under test posted to the message thread, as a host's loop would.
inline void runPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
}
