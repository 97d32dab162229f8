#include "X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <sstream>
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

struct X11DesktopRecorder
{
    static void take (XPointer closure, XRecordInterceptData* intercepted);
};

X11Desktop::X11Desktop (bool withWindowManager)
{
    // Xvfb resets when its last client leaves (an earlier test in this process): a connection
    // asked for meanwhile is refused.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
    while ((display = XOpenDisplay (nullptr)) == nullptr && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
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
    startRecording();
    if (recordContext == 0)
    {
        failure = "the X server records no input (no RECORD extension)";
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
    if (recordContext != 0)
    {
        XRecordDisableContext (dpy (display), recordContext);
        XSync (dpy (display), False);
        readRecords();
        XRecordFreeContext (dpy (display), recordContext);
        XSync (dpy (display), False);
    }
    if (recordDisplay != nullptr)
        XCloseDisplay (dpy (recordDisplay));
    for (auto window : { otherWindow, hostWindow, probeWindow })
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
    // As a host's window takes them: so input that lands on it rather than on a plug-in's
    // window is seen to have been handed out (and is then thrown away, see readRecords).
    XSelectInput (d, window, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask);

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

std::vector<unsigned long> X11Desktop::pixels (int x, int y, int width, int height) const
{
    std::vector<unsigned long> result;
    auto* d = dpy (display);
    auto* image = XGetImage (d, DefaultRootWindow (d), x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return result;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            result.push_back (XGetPixel (image, column, row));
    XDestroyImage (image);
    return result;
}

unsigned long X11Desktop::firstChildOf (unsigned long window) const
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (dpy (display), window, &root, &parent, &children, &count) == 0)
        return 0;
    const auto first = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    return first;
}

// Every key and button press or release the server hands to any client is recorded, with the
// client it went to, and every client's request to move the X focus, so a message can say who
// put the focus where it is. The records come on a connection of their own, read whenever a
// test asks.
void X11Desktop::startRecording()
{
    int major = 0, minor = 0;
    if (! XRecordQueryVersion (dpy (display), &major, &minor))
        return;
    recordDisplay = XOpenDisplay (nullptr);
    if (recordDisplay == nullptr)
        return;
    auto* range = XRecordAllocRange();
    if (range == nullptr)
        return;
    range->delivered_events.first = KeyPress;
    range->delivered_events.last = ButtonRelease;
    range->core_requests.first = X_SetInputFocus;
    range->core_requests.last = X_SetInputFocus;
    XRecordClientSpec clients = XRecordAllClients;
    recordContext = XRecordCreateContext (dpy (display), 0, &clients, 1, &range, 1);
    XFree (range);
    XSync (dpy (display), False);
    if (recordContext == 0)
        return;
    if (! XRecordEnableContextAsync (dpy (recordDisplay), recordContext, &X11DesktopRecorder::take,
                                     reinterpret_cast<XPointer> (this)))
    {
        XRecordFreeContext (dpy (display), recordContext);
        recordContext = 0;
    }
}

void X11DesktopRecorder::take (XPointer closure, XRecordInterceptData* intercepted)
{
    auto* self = reinterpret_cast<X11Desktop*> (closure);
    if (intercepted->category == XRecordFromServer && intercepted->data_len * 4 >= sizeof (xEvent))
    {
        const auto* event = reinterpret_cast<const xEvent*> (intercepted->data);
        X11Desktop::HandedOut handed;
        handed.type = event->u.u.type & 0x7f;
        handed.detail = event->u.u.detail;
        handed.window = event->u.keyButtonPointer.event;
        handed.client = intercepted->id_base;
        if (handed.type >= KeyPress && handed.type <= ButtonRelease)
            self->handedOut.push_back (handed);
    }
    else if (intercepted->category == XRecordFromClient && intercepted->data_len * 4 >= sizeof (xSetInputFocusReq))
    {
        const auto* request = reinterpret_cast<const xSetInputFocusReq*> (intercepted->data);
        if (request->reqType == X_SetInputFocus)
            self->focusMoves.push_back ({ intercepted->id_base, request->focus });
    }
    XRecordFreeData (intercepted);
}

void X11Desktop::readRecords()
{
    if (recordDisplay != nullptr)
        XRecordProcessReplies (dpy (recordDisplay));
    // The test's own windows' input has been counted; nothing else reads it.
    XEvent event;
    while (XPending (dpy (display)) > 0)
        XNextEvent (dpy (display), &event);
}

// The resource base of the client that made a window: the server names it for a recording
// context made for that client.
unsigned long X11Desktop::clientOf (unsigned long window)
{
    if (const auto known = clientBases.find (window); known != clientBases.end())
        return known->second;
    unsigned long base = 0;
    auto* range = XRecordAllocRange();
    XRecordClientSpec client = window;
    const auto context = range != nullptr ? XRecordCreateContext (dpy (display), 0, &client, 1, &range, 1) : 0;
    if (range != nullptr)
        XFree (range);
    if (context != 0)
    {
        XRecordState* state = nullptr;
        if (XRecordGetContext (dpy (display), context, &state) && state != nullptr)
        {
            if (state->nclients == 1)
                base = state->client_info[0]->client;
            XRecordFreeState (state);
        }
        XRecordFreeContext (dpy (display), context);
    }
    clientBases[window] = base;
    return base;
}

// A window named for a test's message, by whose it is.
std::string X11Desktop::nameOf (unsigned long window, unsigned long pluginClient)
{
    if (window == None)
        return "no window";
    if (window == PointerRoot)
        return "PointerRoot (whichever window is under the pointer)";
    std::ostringstream text;
    const auto client = clientOf (window);
    if (pluginClient != 0 && client == pluginClient)
        text << "the plug-in's window";
    else if (window == hostWindow)
        text << "the host's own window";
    else if (window == otherWindow)
        text << "another application's window";
    else if (window == DefaultRootWindow (dpy (display)))
        text << "the root window";
    else if (hostWindow != 0 && client == clientOf (hostWindow))
        text << "a window of the host's";
    else
        text << (windowManager > 0 ? "a window of another client (the window manager's?)" : "a window of another client");
    text << " 0x" << std::hex << window;
    return text.str();
}

std::string X11Desktop::describeFocus (unsigned long pluginWindow)
{
    const auto pluginClient = clientOf (pluginWindow);
    XSync (dpy (display), False);
    readRecords();
    const auto focused = focusedWindow();
    auto text = "the X focus is on " + nameOf (focused, pluginClient);
    // Who put it there: the last request that named it.
    for (auto move = focusMoves.rbegin(); move != focusMoves.rend(); ++move)
    {
        if (move->window != focused)
            continue;
        const auto own = clientOf (hostWindow != 0 ? hostWindow : DefaultRootWindow (dpy (display)));
        text += move->client == pluginClient ? ", put there by the plug-in"
                : move->client == own        ? ", put there by the test (the host)"
                                             : ", put there by another client (the window manager?)";
        break;
    }
    return text;
}

X11Desktop::Sent X11Desktop::mark (int pressType, unsigned int detail, unsigned long pluginClient)
{
    // Whatever is still on its way from earlier input is in before the mark.
    XSync (dpy (display), False);
    readRecords();
    Sent sent;
    sent.from = handedOut.size();
    sent.pressType = pressType;
    sent.detail = detail;
    sent.focus = nameOf (focusedWindow(), pluginClient);
    sent.at = std::chrono::steady_clock::now();
    return sent;
}

// A press that reached the client decides it. Otherwise the server is through with the input
// once its release has been handed to anyone. A press it handed to no one is known only by
// silence: nothing of it recorded a good while after the server took it. A press a window
// manager's grab holds (the pointer frozen until it lets the press go on or keeps it) is
// waited for.
X11Desktop::Fate X11Desktop::fateOf (const Sent& sent, unsigned long client,
                                     std::chrono::steady_clock::time_point& reachedAt)
{
    XSync (dpy (display), False);
    readRecords();
    bool pressed = false, released = false, reached = false;
    for (auto i = sent.from; i < handedOut.size(); ++i)
    {
        const auto& handed = handedOut[i];
        if (handed.detail != sent.detail)
            continue;
        if (handed.type == sent.pressType)
        {
            pressed = true;
            reached = reached || handed.client == client;
        }
        else if (handed.type == sent.pressType + 1)
        {
            released = true;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    using std::chrono::milliseconds;
    if (reached)
    {
        // Its release too, so that it is not taken for a later input's.
        if (reachedAt == std::chrono::steady_clock::time_point {})
            reachedAt = now;
        return released || now - reachedAt > milliseconds (500) ? Fate::reached : Fate::pending;
    }
    if (released)
        return Fate::missed;
    if (! pressed && now - sent.at > milliseconds (1000))
        return Fate::missed;
    return now - sent.at > milliseconds (4000) ? Fate::missed : Fate::pending;
}

std::string X11Desktop::describe (const Sent& sent, unsigned long client)
{
    std::ostringstream text;
    int count = 0;
    for (auto i = sent.from; i < handedOut.size(); ++i)
    {
        const auto& handed = handedOut[i];
        if (handed.detail != sent.detail || (handed.type != sent.pressType && handed.type != sent.pressType + 1))
            continue;
        text << (count++ == 0 ? "" : ", ") << (handed.type == sent.pressType ? "press" : "release") << " to "
             << nameOf (handed.window, client);
    }
    if (count == 0)
        text << "handed to no window";
    text << "; sent while the X focus was on " << sent.focus;
    return text.str();
}

X11Desktop::Delivery X11Desktop::await (const Sent& sent, unsigned long client, const std::function<void()>& pump)
{
    std::chrono::steady_clock::time_point reachedAt {};
    auto fate = fateOf (sent, client, reachedAt);
    while (fate == Fate::pending)
    {
        pump();
        fate = fateOf (sent, client, reachedAt);
    }
    return { fate == Fate::reached, describe (sent, client) };
}

X11Desktop::Delivery X11Desktop::clickInto (unsigned long window, int x, int y, const std::function<void()>& pump,
                                            int button)
{
    return holdInto (window, x, y, [] {}, pump, button);
}

X11Desktop::Delivery X11Desktop::holdInto (unsigned long window, int x, int y, const std::function<void()>& whileHeld,
                                           const std::function<void()>& pump, int button)
{
    windowManagerCaughtUp();
    const auto client = clientOf (window);
    moveTo (x, y);
    const auto sent = mark (ButtonPress, (unsigned) button, client);
    XTestFakeButtonEvent (dpy (display), (unsigned) button, True, CurrentTime);
    XSync (dpy (display), False);
    whileHeld();
    XTestFakeButtonEvent (dpy (display), (unsigned) button, False, CurrentTime);
    XSync (dpy (display), False);
    return await (sent, client, pump);
}

X11Desktop::Delivery X11Desktop::keyInto (unsigned long window, const char* keysymName,
                                          const std::function<void()>& pump, unsigned modifiers)
{
    auto* d = dpy (display);
    const auto client = clientOf (window);
    const auto code = XKeysymToKeycode (d, XStringToKeysym (keysymName));
    std::vector<unsigned int> held;
    if ((modifiers & control) != 0)
        held.push_back (XKeysymToKeycode (d, XK_Control_L));
    if ((modifiers & shift) != 0)
        held.push_back (XKeysymToKeycode (d, XK_Shift_L));

    // The key's own press is the one followed: the modifiers are in its state wherever theirs went.
    const auto sent = mark (KeyPress, code, client);
    for (const auto modifier : held)
        XTestFakeKeyEvent (d, modifier, True, CurrentTime);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        XTestFakeKeyEvent (d, *modifier, False, CurrentTime);
    XSync (d, False);
    return await (sent, client, pump);
}

// The window manager answers a request for a window's frame extents by setting a property on
// it. It handles what reaches it in order, so the answer means all before it has been handled,
// and its own requests from then (focus moves among them) have reached the server.
bool X11Desktop::windowManagerCaughtUp()
{
    if (windowManager <= 0)
        return true;
    auto* d = dpy (display);
    const auto root = DefaultRootWindow (d);
    if (probeWindow == 0)
        probeWindow = XCreateSimpleWindow (d, root, 0, 0, 10, 10, 0, 0, 0);
    const auto extents = XInternAtom (d, "_NET_FRAME_EXTENTS", False);
    XDeleteProperty (d, probeWindow, extents);
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = probeWindow;
    request.xclient.message_type = XInternAtom (d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent (d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync (d, False);
    return waitFor ([&] {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const auto answered = XGetWindowProperty (d, probeWindow, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                                  &items, &after, &data) == Success
                              && items == 4;
        if (data != nullptr)
            XFree (data);
        return answered;
    }, 5000);
}
