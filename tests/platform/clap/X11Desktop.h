#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A desktop for focus tests: a click-to-focus window manager (openbox) on the test's X display,
// a top-level window such as a host gives a plug-in, and input sent as real X events (XTest),
// so the server, the window manager and the toolkit each see a click or key as a user's.
// Without the window manager the display is bare: nothing moves the X focus but the toolkit.
// The server's hand-outs of input are recorded (the RECORD extension), so a test can tell a
// click or key that reached a window of the plug-in from one that went elsewhere or to no one.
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

    // Whether the server's hand-outs of input can be watched; without that, the ...Into calls
    // send once and cannot tell where the input went.
    bool watchesInput() const noexcept { return recordContext != 0; }

    // What became of a click or key sent with clickInto or keyInto.
    struct Delivery
    {
        bool reached = false; // a window of the client that made the target window was handed it
        int sent = 0;         // how often it was sent: more than once only after provable misses
        int reachedTimes = 0; // presses the client got: more than one if a miss came in late after all
        std::string account;  // where each sending went, for a test's message
    };

    // Sends a click or key and waits until the server has handed it out, calling `pump` (which
    // runs the plug-in's main thread a moment) meanwhile. It counts as reached when the press
    // went to any window of the client that made `window` (its menus too). Input the server
    // handed only to other windows or to none is sent again, after the focus moves it was
    // caught in have had time to settle; input that reached the client is never sent again,
    // whatever it did there.
    Delivery clickInto (unsigned long window, int x, int y, const std::function<void()>& pump, int button = 1);
    Delivery keyInto (unsigned long window, const char* keysymName, bool shift, const std::function<void()>& pump);

    // Returns once the window manager has handled everything the server sent it before this
    // call (a click's press, the focus changes around it), and so made the focus moves it will
    // make of them; at once on a bare display. False when it did not answer in time.
    bool windowManagerCaughtUp();

    // The first child of a window (a plug-in's editor in a host's window); 0 when it has none.
    unsigned long firstChildOf (unsigned long window) const;

private:
    // One press or release as the server handed it to one client.
    struct HandedOut
    {
        int type = 0;             // KeyPress, KeyRelease, ButtonPress or ButtonRelease
        unsigned int detail = 0;  // the keycode or button
        unsigned long window = 0; // the window it was reported on
        unsigned long client = 0; // the receiving client's resource base
        int rootX = 0, rootY = 0;
    };
    struct Sent
    {
        std::size_t from = 0; // the first hand-out recorded after it was sent
        int pressType = 0;
        unsigned int detail = 0;
        bool isButton = false;
        int x = 0, y = 0;
        std::chrono::steady_clock::time_point at;
    };
    enum class Fate { pending, reached, missed };

    void startRecording();
    void readRecords();
    friend struct X11DesktopRecorder; // takes the server's records into handedOut
    unsigned long clientOf (unsigned long window);
    Sent mark (int pressType, unsigned int detail, bool isButton, int x = 0, int y = 0);
    Fate fateOf (const Sent& sent, unsigned long client, std::chrono::steady_clock::time_point& reachedAt);
    std::string describe (const Sent& sent, unsigned long client);
    Delivery deliver (unsigned long window, const std::function<Sent()>& send, const std::function<void()>& pump,
                      const char* what);

    bool waitForWindowManager();
    bool waitForViewable (unsigned long window);
    unsigned long createTopLevel (const char* name, int x, int y, int width, int height);

    void* display = nullptr; // Display*, the test's own connection
    void* recordDisplay = nullptr; // Display*, on which the server sends what it records
    unsigned long recordContext = 0;
    std::vector<HandedOut> handedOut; // filled by X11DesktopRecorder inside readRecords(), on the test's thread
    std::map<unsigned long, unsigned long> clientBases; // window -> resource base of the client that made it
    pid_t windowManager = -1;
    unsigned long hostWindow = 0, otherWindow = 0;
    unsigned long probeWindow = 0; // never shown: the window manager answers questions about it
    std::string failure;
};
