// JUCE's X11 declarations (the window system's display, its Xlib entry points) come with its GUI
// headers only when asked for before the first include, so this file skips the precompiled
// JUCE headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "QueuedXEventDispatcher.h"

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace
{
// About a turn of a host's timer: a stranded click or key waits no longer than a frame or two.
constexpr int checkIntervalMs = 15;
} // namespace

QueuedXEventDispatcher::QueuedXEventDispatcher()
{
    startTimer (checkIntervalMs);
}

QueuedXEventDispatcher::~QueuedXEventDispatcher()
{
    stopTimer();
}

void QueuedXEventDispatcher::timerCallback()
{
#if JUCE_LINUX
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    int queued = 0, connection = -1;
    {
        // Only what Xlib holds already: no round trip, nothing read off the connection.
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        queued = x11.xEventsQueued (display, QueuedAlready);
        connection = x11.xConnectionNumber (display);
    }

    // The handler JUCE registered for the connection takes events until Xlib has none left.
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
#endif
}
