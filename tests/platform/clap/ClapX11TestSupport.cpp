// Prepares a bare X server for JUCE windows. It returns false if libX11 cannot be loaded or no
// display opens, and true once the window-manager atoms are interned.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ClapX11TestSupport.h"

bool prepareBareX11Display()
{
    // Until JUCE's window system loads libX11, its X11 functions are stand-ins that return null.
    auto* x11 = juce::X11Symbols::getInstance();
    if (x11 == nullptr || ! x11->loadAllSymbols())
        return false;
    // The static connection is opened once per process and never closed; later calls reuse it.
    static ::Display* keeper = x11->xOpenDisplay (nullptr);
    if (keeper == nullptr)
        return false;
    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                        "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL",
                        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        x11->xInternAtom (keeper, name, False);
    // The round trip makes sure the interned atoms exist on the server before returning.
    x11->xSync (keeper, False);
    return true;
}
