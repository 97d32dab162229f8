#pragma once

#include <juce_events/juce_events.h>

#include <vector>

#include "ClapHostAccess.h"

namespace juce
{
struct LinuxEventLoopInternal;
}

// A CLAP plug-in has no message thread of its own: JUCE's Linux event loop (its message queue,
// the X11 connection, timers, async updaters) is driven from the host's main thread. The JUCE
// file descriptors are registered with the host for reading only; a host timer also drains
// whatever is pending, for hosts without fd support and as a safety net. Main thread only.
class ClapEventLoop
{
public:
    explicit ClapEventLoop (const ClapHostAccess& host);
    ~ClapEventLoop();

    static const clap_plugin_timer_support timerExtension;
    static const clap_plugin_posix_fd_support fdExtension;

    void onTimer (clap_id timerId);
    void onFd (int fd, clap_posix_fd_flags_t flags);

    // Called by the timer with each tick; the wrapper hangs its main-thread chores on it.
    std::function<void()> onTick;

    // Registers JUCE's current file descriptors with the host, dropping stale ones.
    void syncFds();

private:
    struct FdListener;

    const ClapHostAccess& host;
    clap_id timerId = CLAP_INVALID_ID;
    std::vector<int> registeredFds;
    std::unique_ptr<FdListener> fdListener;
};
