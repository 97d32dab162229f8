#include "X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
::Display* dpy (void* d) { return static_cast<::Display*> (d); }

template <typename Condition>
bool waitFor (Condition condition, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}
} // namespace

X11Desktop::X11Desktop (bool withWindowManager)
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        failure = "no X display (run under xvfb-run)";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (dpy (display), &event, &error, &major, &minor))
    {
        failure = "the X server has no XTest extension";
        return;
    }
    if (! withWindowManager)
    {
        // A bare server lacks the window manager's atoms that a toolkit only looks up.
        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
            XInternAtom (dpy (display), name, False);
        return;
    }

    char program[] = "openbox";
    char option[] = "--sm-disable";
    char* argv[] = { program, option, nullptr };
    // Its notes about a desktop menu it cannot find are no test's business.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init (&quiet);
    posix_spawn_file_actions_addopen (&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto spawned = posix_spawnp (&windowManager, "openbox", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy (&quiet);
    if (spawned != 0)
    {
        windowManager = -1;
        failure = "openbox is not installed (scripts/setup installs it)";
        return;
    }
    if (! waitForWindowManager())
        failure = "openbox did not start";
}

X11Desktop::~X11Desktop()
{
    for (auto window : { otherWindow, hostWindow })
    {
        if (display != nullptr && window != 0)
        {
            XDestroyWindow (dpy (display), window);
            XSync (dpy (display), False);
        }
    }
    if (windowManager > 0)
    {
        kill (windowManager, SIGTERM);
        int status = 0;
        waitpid (windowManager, &status, 0);
    }
    if (display != nullptr)
        XCloseDisplay (dpy (display));
}

bool X11Desktop::waitForWindowManager()
{
    // A window manager that runs names its check window on the root window.
    const auto check = XInternAtom (dpy (display), "_NET_SUPPORTING_WM_CHECK", False);
    return waitFor ([&] {
        int status = 0;
        if (waitpid (windowManager, &status, WNOHANG) == windowManager)
        {
            windowManager = -1;
            return true; // it exited: reported below
        }
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const auto found = XGetWindowProperty (dpy (display), DefaultRootWindow (dpy (display)), check, 0, 1, False,
                                               XA_WINDOW, &type, &format, &items, &after, &data) == Success
                           && items == 1;
        if (data != nullptr)
            XFree (data);
        return found;
    }, 10000) && windowManager > 0;
}

unsigned long X11Desktop::createHostWindow (int width, int height)
{
    if (! failure.empty())
        return 0;
    hostWindow = createTopLevel ("Host", 40, 40, width, height);
    if (hostWindow == 0)
        failure = "the host window was not shown";
    return hostWindow;
}

unsigned long X11Desktop::showOtherWindow()
{
    if (! failure.empty())
        return 0;
    if (otherWindow == 0)
        otherWindow = createTopLevel ("Other", 1000, 40, 300, 200);
    return otherWindow;
}

unsigned long X11Desktop::createTopLevel (const char* name, int x, int y, int width, int height)
{
    auto* d = dpy (display);
    const auto screen = DefaultScreen (d);
    auto window = XCreateSimpleWindow (d, RootWindow (d, screen), x, y, (unsigned) width, (unsigned) height, 0,
                                       BlackPixel (d, screen), WhitePixel (d, screen));
    XStoreName (d, window, name);

    // As a toolkit's top-level asks it: take the keyboard when the window manager gives it.
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints (d, window, &hints);
    auto deleteWindow = XInternAtom (d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols (d, window, &deleteWindow, 1);

    // A window manager that is still starting can miss the first map request: ask again.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && ! shown; ++attempt)
    {
        XMapWindow (d, window);
        XSync (d, False);
        shown = waitForViewable (window);
    }
    if (! shown)
    {
        XDestroyWindow (d, window);
        XSync (d, False);
        return 0;
    }
    // Openbox focuses a new window itself; wait for it so no later focus change is a leftover.
    // On a bare display the window takes it as a host's would when the user activates it.
    if (windowManager <= 0)
        focusWindow (window);
    waitFor ([&] { return focusIsIn (window); }, 3000);
    return window;
}

void X11Desktop::focusWindow (unsigned long window)
{
    XSetInputFocus (dpy (display), window, RevertToParent, CurrentTime);
    XSync (dpy (display), False);
}

bool X11Desktop::waitForViewable (unsigned long window)
{
    return waitFor ([&] {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (dpy (display), window, &attributes) != 0 && attributes.map_state == IsViewable;
    }, 2000);
}

unsigned long X11Desktop::focusedWindow() const
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus (dpy (display), &focused, &revert);
    return focused;
}

bool X11Desktop::focusIsIn (unsigned long window) const
{
    auto focused = (Window) focusedWindow();
    auto* d = dpy (display);
    while (focused != 0 && focused != PointerRoot)
    {
        if (focused == window)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, focused, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        if (parent == root)
            return false;
        focused = parent;
    }
    return false;
}

void X11Desktop::originOf (unsigned long window, int& x, int& y) const
{
    auto* d = dpy (display);
    Window child = 0;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child);
}

void X11Desktop::moveTo (int x, int y)
{
    XTestFakeMotionEvent (dpy (display), -1, x, y, CurrentTime);
    XSync (dpy (display), False);
}

void X11Desktop::click (int x, int y, int button)
{
    moveTo (x, y);
    XTestFakeButtonEvent (dpy (display), (unsigned) button, True, CurrentTime);
    XSync (dpy (display), False);
    XTestFakeButtonEvent (dpy (display), (unsigned) button, False, CurrentTime);
    XSync (dpy (display), False);
}

void X11Desktop::key (const char* keysymName, bool shift)
{
    auto* d = dpy (display);
    const auto code = XKeysymToKeycode (d, XStringToKeysym (keysymName));
    const auto shiftCode = XKeysymToKeycode (d, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent (d, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent (d, shiftCode, False, CurrentTime);
    XSync (d, False);
}

void X11Desktop::type (const std::string& text)
{
    for (const auto c : text)
    {
        const char name[] = { (char) std::tolower ((unsigned char) c), 0 };
        key (c == ' ' ? "space" : name, std::isupper ((unsigned char) c) != 0);
    }
}
