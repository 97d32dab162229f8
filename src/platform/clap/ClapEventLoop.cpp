/*
 * Drives JUCE's Linux message loop from the host's main thread. The constructor asks the host for
 * a timer and, when the host supports file descriptors, registers JUCE's descriptors and listens
 * for changes to them. syncFds keeps the host's registrations equal to JUCE's current set. Timer
 * ticks dispatch queued messages and then run onTick. Descriptor callbacks run JUCE's handler for
 * that descriptor. The static extension tables route host calls to this object through
 * ClapPluginInstance.
 */
#include "ClapEventLoop.h"

#include "ClapPluginInstance.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
// With true it returns false as soon as nothing is queued, which ends the drain loop in onTimer.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

struct ClapEventLoop::FdListener final : juce::LinuxEventLoopInternal::Listener
{
    explicit FdListener (ClapEventLoop& o) : owner (o) { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
    ~FdListener() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this); }

    void fdCallbacksChanged() override
    {
        // The host accepts registrations on its main thread only.
        if (juce::MessageManager::existsAndIsCurrentThread())
            owner.syncFds();
    }

    ClapEventLoop& owner;
};

ClapEventLoop::ClapEventLoop (const ClapHostAccess& h) : host (h)
{
    // This asks the host for a 16 ms period. If registration fails, the id is reset to invalid, so
    // onTimer matches no tick and the destructor skips unregistering.
    if (host.timers != nullptr && ! host.timers->register_timer (host.host, 16, &timerId))
        timerId = CLAP_INVALID_ID;

    if (host.fds != nullptr)
    {
        fdListener = std::make_unique<FdListener> (*this);
        syncFds();
    }
}

ClapEventLoop::~ClapEventLoop()
{
    // The listener goes first, so JUCE cannot trigger syncFds while the descriptors are being
    // unregistered.
    fdListener.reset();
    if (host.fds != nullptr)
        for (auto fd : registeredFds)
            host.fds->unregister_fd (host.host, fd);
    if (host.timers != nullptr && timerId != CLAP_INVALID_ID)
        host.timers->unregister_timer (host.host, timerId);
}

void ClapEventLoop::syncFds()
{
    if (host.fds == nullptr)
        return;

    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    // The list is sorted so the stale-descriptor check below can use binary_search.
    std::sort (wanted.begin(), wanted.end());

    for (auto fd : registeredFds)
        if (! std::binary_search (wanted.begin(), wanted.end(), fd))
            host.fds->unregister_fd (host.host, fd);

    std::vector<int> now;
    for (auto fd : wanted)
    {
        const auto known = std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end();
        // Known descriptors are not registered again. A descriptor the host refuses is left out of
        // the list, so the next sync tries it again.
        if (known || host.fds->register_fd (host.host, fd, CLAP_POSIX_FD_READ))
            now.push_back (fd);
    }
    registeredFds = std::move (now);
}

void ClapEventLoop::onTimer (clap_id id)
{
    // Ticks from any other timer id are ignored.
    if (id != timerId)
        return;

    // Bounded, so a flood of messages cannot freeze the host's main thread.
    for (int i = 0; i < 64 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }

    if (onTick)
        onTick();
}

void ClapEventLoop::onFd (int fd, clap_posix_fd_flags_t)
{
    // The flags are not read because descriptors are only ever registered for reading.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

namespace
{
void CLAP_ABI onTimerCallback (const clap_plugin* plugin, clap_id timerId)
{
    ClapPluginInstance::from (plugin).getEventLoop().onTimer (timerId);
}

void CLAP_ABI onFdCallback (const clap_plugin* plugin, int fd, clap_posix_fd_flags_t flags)
{
    ClapPluginInstance::from (plugin).getEventLoop().onFd (fd, flags);
}
} // namespace

const clap_plugin_timer_support ClapEventLoop::timerExtension { &onTimerCallback };
const clap_plugin_posix_fd_support ClapEventLoop::fdExtension { &onFdCallback };
