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

    // Why the desktop could not be set up (no display, no openbox, no XTest, no RECORD to tell
    // where input went); empty when it was.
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

    // Which window holds the X focus, named for a test's message: the plug-in's (the client
    // that made `pluginWindow`), the host's, another application's, the window manager's.
    std::string describeFocus (unsigned long pluginWindow);

    // Screen coordinates of a window's origin.
    void originOf (unsigned long window, int& x, int& y) const;

    // The screen's pixels in an area, row by row: what a window shows there now.
    std::vector<unsigned long> pixels (int x, int y, int width, int height) const;

    // Moves the pointer, as a hand does before it clicks or while it drags.
    void moveTo (int x, int y);

    // How long a musician's pause between steps lasts at most: by its end what the last click or
    // key did (the keys where the click put them, a list open) is there for the next.
    static constexpr int musiciansPause = 1000; // milliseconds

    // Where a click or key sent with clickInto, holdInto or keyInto went.
    struct Delivery
    {
        bool reached = false; // its press was handed to a window of the client that made the target window
        std::string account;  // where its press and release went, and who held the X focus when it was sent
    };

    // Input is sent once and never again, whatever became of it: each call returns once the
    // server has handed it out (or provably to no one), calling `pump` (which runs the plug-in's
    // main thread a moment) meanwhile. A press counts as reached when it went to any window of
    // the client that made `window` (its menus too).

    // A quick click at screen coordinates, after the window manager has caught up with what
    // came before (see windowManagerCaughtUp), as a musician's click comes after a pause.
    Delivery clickInto (unsigned long window, int x, int y, const std::function<void()>& pump, int button = 1);

    // A click whose button stays down while `whileHeld` runs (it pumps, and may move the pointer
    // to drag); released where the pointer then is.
    Delivery holdInto (unsigned long window, int x, int y, const std::function<void()>& whileHeld,
                       const std::function<void()>& pump, int button = 1);

    // A key by its X keysym name ("Right", "Return", "a"), with modifiers held around it.
    static constexpr unsigned shift = 1, control = 2;
    Delivery keyInto (unsigned long window, const char* keysymName, const std::function<void()>& pump,
                      unsigned modifiers = 0);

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
    };
    struct Sent
    {
        std::size_t from = 0; // the first hand-out recorded after it was sent
        int pressType = 0;
        unsigned int detail = 0;
        std::string focus; // who held the X focus when it was sent
        std::chrono::steady_clock::time_point at;
    };
    enum class Fate { pending, reached, missed };

    void startRecording();
    void readRecords();
    friend struct X11DesktopRecorder; // takes the server's records into handedOut
    unsigned long clientOf (unsigned long window);
    std::string nameOf (unsigned long window, unsigned long pluginClient);
    Sent mark (int pressType, unsigned int detail, unsigned long pluginClient);
    Fate fateOf (const Sent& sent, unsigned long client, std::chrono::steady_clock::time_point& reachedAt);
    std::string describe (const Sent& sent, unsigned long client);
    Delivery await (const Sent& sent, unsigned long client, const std::function<void()>& pump);

    bool waitForWindowManager();
    bool waitForViewable (unsigned long window);
    unsigned long createTopLevel (const char* name, int x, int y, int width, int height);

    void* display = nullptr; // Display*, the test's own connection
    void* recordDisplay = nullptr; // Display*, on which the server sends what it records
    unsigned long recordContext = 0;
    std::vector<HandedOut> handedOut; // filled by X11DesktopRecorder inside readRecords(), on the test's thread
    struct FocusMove
    {
        unsigned long client = 0; // resource base of the client that asked for it
        unsigned long window = 0; // the window it gave the X focus to
    };
    std::vector<FocusMove> focusMoves; // every client's requests to move the X focus, recorded as handedOut is
    std::map<unsigned long, unsigned long> clientBases; // window -> resource base of the client that made it
    pid_t windowManager = -1;
    unsigned long hostWindow = 0, otherWindow = 0;
    unsigned long probeWindow = 0; // never shown: the window manager answers questions about it
    std::string failure;
};
