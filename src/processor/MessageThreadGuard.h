#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// Holds JUCE's message thread off while a host thread works on what that thread also touches.
// On Linux, JUCE's VST3 wrapper runs the plug-in's messages (timers, async updates, the
// parameter tree's flushes) on a thread of its own until the host attaches its run loop, while
// the host calls state loads and saves on its own main thread: without this guard both change
// the same value trees and listener lists at once. On the message thread itself (the CLAP
// wrapper, a VST3 host with its run loop attached, the tests) it does nothing.
class MessageThreadGuard
{
public:
    MessageThreadGuard()
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager != nullptr && ! messageManager->isThisTheMessageThread()
            && ! messageManager->currentThreadHasLockedMessageManager())
            lock.emplace();
    }


private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadGuard)
};
