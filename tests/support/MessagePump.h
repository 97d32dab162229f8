#pragma once

#include <juce_events/juce_events.h>

// Lets queued timers and async updates run on the test's message thread.
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps until the condition holds or the time is up (a loaded machine runs timers late); returns
// the condition's last value.
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMilliseconds = 3000)
{
    for (int waited = 0; ! condition(); waited += 10)
    {
        if (waited >= timeoutMilliseconds)
            return false;
        pumpMessages (10);
    }
    return true;
}
