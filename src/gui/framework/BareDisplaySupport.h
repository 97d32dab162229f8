#pragma once

#include <dlfcn.h>
#include <initializer_list>

// For programs that open windows on a bare X server (Xvfb without a window manager: the tests
// and the snapshot tool). JUCE looks up the window-manager atoms only if they exist and then
// sets window properties with them; on a server where no client has made them yet that is an
// X error that ends the process. Call this before JUCE is initialised: it makes the atoms.
// Does nothing without a display or without libX11. Inline, so a test main that links no
// plug-in code can use it.
inline void prepareBareXServerForWindows()
{
    // Loaded at run time, as JUCE loads it: the plug-in does not link libX11.
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));

    if (openDisplay == nullptr || internAtom == nullptr)
    {
        dlclose (library);
        return;
    }

    // The connection stays open for the life of the process (the library too): a bare X
    // server resets, forgetting every atom, when its last client goes.
    if (auto* display = openDisplay (nullptr))
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);
}

