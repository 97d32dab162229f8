#include <gtest/gtest.h>

#include "ClapSavedState.h"
#include "ClapStateText.h"
#include "ClapTestHost.h"

#include "BareHostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <unistd.h>

namespace
{
// Points of the editor at its stored size (800 x 640), in its own pixels: one just off the
// middle of the grid's cells (centred in the window, whatever their count), the middle of the
// tonic selector and its lower edge, and the height of an entry of the selector's list, which
// opens inside the editor below it.
constexpr int gridCellX = 403, gridCellY = 252;
constexpr int tonicX = 260, tonicY = 82, tonicBottom = 93;
constexpr int listEntryHeight = 20;

// The host's window on the test display, at the screen's top-left corner (a bare Xvfb has no
// window manager to move it). The window-manager atoms a toolkit only looks up are created
// first, as a desktop would have them.
struct HostWindow : BareHostWindow
{
    // The plug-in's window inside ours, once it shows.
    bool editorShows() const
    {
        for (auto child : childWindows())
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, child, &attributes) != 0 && attributes.map_state == IsViewable)
                return true;
        }
        return false;
    }

    // The screen's pixels in an area, to see the plug-in paint something there.
    std::vector<unsigned long> pixels (int x, int y, int width, int height) const
    {
        std::vector<unsigned long> result;
        auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return result;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                result.push_back (XGetPixel (image, column, row));
        XDestroyImage (image);
        return result;
    }

    // A real click, through the X server, at a point of the screen.
    void click (int x, int y) const
    {
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

};

std::string savedXml (ClapInstance& instance)
{
    return savedStateText (instance).value_or (std::string());
}

// An attribute of the saved "SharedState" element.
std::string sharedAttribute (const std::string& xml, const std::string& name)
{
    std::smatch found;
    const std::regex element ("<SharedState[^>]*\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search (xml, found, element) ? found[1].str() : std::string();
}

// Gives the plug-in's event loop time to deliver anything still on its way: used only to show
// that nothing comes.
void pumpForAWhile (ClapInstance& instance) { pumpMainThread (instance, 600); }
} // namespace

TEST (ClapHostDirty, EditsInTheEditorMarkTheStateDirtyAndAHostLoadDoesNot)
{
    HostWindow hostWindow;
    ASSERT_NE (hostWindow.display, nullptr) << "needs an X display (run under xvfb-run)";
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (hostWindow.display, &eventBase, &errorBase, &major, &minor)) << "needs the X test extension";

    ClapModule module;
    ClapHost host;
    ClapInstance instance (module, host);
    ASSERT_NE (instance.plugin, nullptr);
    auto* gui = instance.extension<clap_plugin_gui> (CLAP_EXT_GUI);
    auto* state = instance.extension<clap_plugin_state> (CLAP_EXT_STATE);
    ASSERT_NE (gui, nullptr);
    ASSERT_NE (state, nullptr);

    MemoryOStream before (4096);
    ASSERT_TRUE (state->save (instance.plugin, &before.stream));
    const auto xmlBefore = ClapStateText::unframe (before.data).value_or (std::string());
    ASSERT_FALSE (sharedAttribute (xmlBefore, "cellStates").empty());

    ASSERT_TRUE (gui->create (instance.plugin, CLAP_WINDOW_API_X11, false));
    clap_window window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = hostWindow.window;
    ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
    ASSERT_TRUE (gui->show (instance.plugin));
    ASSERT_TRUE (pumpUntil (instance, [&] { return hostWindow.editorShows(); }));
    pumpForAWhile (instance);
    EXPECT_EQ (host.dirtyMarks, 0) << "opening the editor is no edit";

    // A grid cell.
    hostWindow.click (gridCellX, gridCellY);
    EXPECT_TRUE (pumpUntil (instance, [&] { return host.dirtyMarks > 0; })) << "a click on a grid cell told the host nothing";
    const auto afterCell = savedXml (instance);
    EXPECT_NE (sharedAttribute (afterCell, "cellStates"), sharedAttribute (xmlBefore, "cellStates"))
        << "the click did not reach a cell: has the window's layout moved?";

    // The tonic, picked from the selector's list.
    pumpForAWhile (instance);
    const auto marksBeforeTonic = host.dirtyMarks;
    const auto belowTonic = [&] { return hostWindow.pixels (tonicX - 10, tonicBottom + 10, 20, 6 * listEntryHeight); };
    const auto closed = belowTonic();
    // A menu takes no pick in its first moments: a click that came too early leaves it open.
    auto toldTheHost = false;
    for (int attempt = 0; attempt < 10 && ! toldTheHost; ++attempt)
    {
        if (belowTonic() == closed)
        {
            hostWindow.click (tonicX, tonicY);
            ASSERT_TRUE (pumpUntil (instance, [&] { return belowTonic() != closed; })) << "the tonic list did not open";
        }
        // The sixth entry: the default tonic is the first.
        hostWindow.click (tonicX, tonicBottom + listEntryHeight * 11 / 2);
        toldTheHost = pumpUntil (instance, [&] { return host.dirtyMarks > marksBeforeTonic; }, 500);
    }
    EXPECT_TRUE (toldTheHost) << "a tonic picked in the window told the host nothing";
    const auto afterTonic = savedXml (instance);
    EXPECT_NE (sharedAttribute (afterTonic, "tonic"), sharedAttribute (afterCell, "tonic")) << "the pick did not change the tonic";

    // The host loads the project's state back: that is no change it has to save.
    pumpForAWhile (instance);
    const auto marksBeforeLoad = host.dirtyMarks;
    auto older = ClapStateText::unframe (before.data).value_or (std::string());
    // Newer than the edits, so the load replaces the setting the instances share.
    ASSERT_TRUE (ClapStateText::setAttribute (older, "SharedState", "lastModified", "99999999999999"));
    MemoryIStream load (ClapStateText::frame (older), 4096);
    ASSERT_TRUE (state->load (instance.plugin, &load.stream));
    pumpForAWhile (instance);
    EXPECT_EQ (host.dirtyMarks, marksBeforeLoad);
    EXPECT_EQ (sharedAttribute (savedXml (instance), "cellStates"), sharedAttribute (xmlBefore, "cellStates"));

    EXPECT_TRUE (gui->hide (instance.plugin));
    gui->destroy (instance.plugin);
    pumpMainThread (instance, 100);
}
