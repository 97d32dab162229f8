// Windows of their own under Xvfb: JUCE looks up the window-manager atoms ("WM_STATE",
// "_NET_WM_STATE", ...) without creating them, and a bare Xvfb has no window manager that would
// have. A window made with one of them missing sends atom 0, and Xlib ends the process. JUCE
// reads its atoms when it connects, before any test runs, so they are interned from a static
// initialiser; the connection stays open so the server keeps them.

#include <dlfcn.h>

#include <initializer_list>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Flush = int (*) (void*);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        const auto flush = reinterpret_cast<Flush> (dlsym (x11, "XFlush"));
        if (openDisplay == nullptr || internAtom == nullptr || flush == nullptr)
            return;

        if (auto* display = openDisplay (nullptr))
        {
            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);
            flush (display);
        }
    }
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
