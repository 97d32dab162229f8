#pragma once

#include <string>
#include <sys/types.h>

// A desktop for focus tests: a click-to-focus window manager (openbox) on the test's X display,
// a top-level window such as a host gives a plug-in, and input sent as real X events (XTest),
// so the server, the window manager and the toolkit each see a click or key as a user's.
// Without the window manager the display is bare: nothing moves the X focus but the toolkit.
// Kept apart from JUCE's headers: Xlib's macros clash with them.
class X11Desktop
{
public:
    explicit X11Desktop (bool withWindowManager = true);
    ~X11Desktop();

    X11Desktop (const X11Desktop&) = delete;
    X11Desktop& operator= (const X11Desktop&) = delete;

    // Why the desktop could not be set up (no display, no openbox, no XTest); empty when it was.
    const std::string& problem() const noexcept { return failure; }

    // A managed top-level window of that size, shown and focused by the window manager, in
    // which a plug-in's editor can be embedded. Its X id.
    unsigned long createHostWindow (int width, int height);

    // Another application's top-level window beside the host's, shown with the X focus; 0 when
    // it could not be shown.
    unsigned long showOtherWindow();

    // Hands the X focus to a window at once, as a window manager does, or a host to the window
    // of its plug-in.
    void focusWindow (unsigned long window);

    // The window that has the X focus now, and whether it is the given window or inside it.
    unsigned long focusedWindow() const;
    bool focusIsIn (unsigned long window) const;

    // Screen coordinates of a window's origin.
    void originOf (unsigned long window, int& x, int& y) const;

    // Real input at screen coordinates. A key by its X keysym name ("Right", "Return", "Tab").
    void moveTo (int x, int y);
    void click (int x, int y, int button = 1);
    void key (const char* keysymName, bool shift = false);
    // Letters, digits and spaces, one key each (shifted for a capital).
    void type (const std::string& text);

private:
    bool waitForWindowManager();
    bool waitForViewable (unsigned long window);
    unsigned long createTopLevel (const char* name, int x, int y, int width, int height);

    void* display = nullptr; // Display*, the test's own connection
    pid_t windowManager = -1;
    unsigned long hostWindow = 0, otherWindow = 0;
    std::string failure;
};
