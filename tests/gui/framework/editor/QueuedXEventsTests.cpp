// X events that Xlib read off the connection outside JUCE's X handler wait in its queue, and the
// connection's descriptor then shows nothing to read: the editor hands them on itself.
// Google Test goes first: Xlib's macros (None, Bool, Status) would clash with its names.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/main/LiveWindowTest.h"

class QueuedXEventsTest : public LiveWindowTest
{
protected:
    // Xlib's KeyPress, whose name JUCE takes back for its own class.
    static constexpr int keyPressType = 2;
};

// A key that reaches the editor together with a reply the editor waited for outside the X
// handler (its own round trip here, as a repaint or a query for the X focus made from a timer
// has one) sits in Xlib's queue with nothing left on the connection to announce it. It is
// handled all the same, within a few of the editor's turns: Down steps the selector that has
// the keys to the next tonic.
TEST_F (QueuedXEventsTest, AKeyReadOffWithAReplyIsHandledWithoutFurtherInput)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ASSERT_NE (windowSystem, nullptr);
    auto* display = windowSystem->getDisplay();
    ASSERT_NE (display, nullptr) << "needs an X display (run under xvfb-run)";
    auto& x11 = *juce::X11Symbols::getInstance();

    auto& selector = main().tonicSelector;
    ASSERT_TRUE (selector.hasKeyboardFocus (false));
    const auto tonic = shared().getTonic();
    const auto window = (::Window) editor->getWindowHandle();
    pumpMessages (500); // the window's first paints are over: nothing else arrives to wake the handler

    int waiting = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto root = x11.xRootWindow (display, x11.xDefaultScreen (display));
        for (const auto type : { keyPressType, KeyRelease })
        {
            XEvent event {};
            auto& key = event.xkey;
            key.type = type;
            key.display = display;
            key.window = window;
            key.root = root;
            key.keycode = x11.xKeysymToKeycode (display, XK_Down);
            key.same_screen = True;
            x11.xSendEvent (display, window, False, type == keyPressType ? KeyPressMask : KeyReleaseMask, &event);
        }
        // The round trip's reply comes after the key: waiting for it takes the key into the queue.
        x11.xSync (display, False);
        waiting = x11.xEventsQueued (display, QueuedAlready);
    }
    ASSERT_GE (waiting, 2) << "the key did not wait in Xlib's queue";

    EXPECT_TRUE (pumpUntil ([&] { return shared().getTonic() != tonic; }, 1000)) << "the key waits unhandled";
}
