#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <unistd.h>
#include <vector>

// A host's own top-level window on the test display, with no window manager. A bare Xvfb lacks
// the window-manager atoms a toolkit only looks up, so they are created first, as a desktop
// would have them.
struct BareHostWindow
{
    explicit BareHostWindow (unsigned int width = 1000, unsigned int height = 800)
    {
        // Xvfb resets when its last client leaves (an earlier test in this process): a connection
        // asked for meanwhile is refused.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while ((display = XOpenDisplay (nullptr)) == nullptr && std::chrono::steady_clock::now() < end)
            usleep (10000);
        if (display == nullptr)
            return;
        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
            XInternAtom (display, name, False);
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~BareHostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    BareHostWindow (const BareHostWindow&) = delete;
    BareHostWindow& operator= (const BareHostWindow&) = delete;

    // The windows inside ours (the plug-in's), bottom to top, as the X server has them now.
    std::vector<::Window> childWindows() const
    {
        XSync (display, False);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return {};
        std::vector<::Window> result (children, children + count);
        if (children != nullptr)
            XFree (children);
        return result;
    }

    ::Display* display = nullptr;
    ::Window window = 0;
};
