#pragma once

#include <juce_events/juce_events.h>

// Lets queued timers, async updates and posted calls run on the test's message thread.
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps until the condition holds or the time is up, measured on the wall clock (a loaded machine
// runs timers late, and a dispatch loop can return early or late); returns the condition's last
// value.
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();
        pumpMessages (5);
    }
    return true;
}
