#include <gtest/gtest.h>

#include "ClapSavedState.h"
#include "ClapStateText.h"
#include "ClapTestHost.h"

#include "../../platform/clap/X11Desktop.h"
#include "../../support/PopupMenuTiming.h"

#include <functional>
#include <regex>
#include <string>

namespace
{
// Points of the editor at its stored size (800 x 640), in its own pixels: one just off the
// middle of the grid's cells (centred in the window, whatever their count), the middle of the
// tonic selector and its lower edge, and the height of an entry of the selector's list, which
// opens inside the editor below it.
constexpr int gridCellX = 403, gridCellY = 252;
constexpr int tonicX = 260, tonicY = 82, tonicBottom = 93;
constexpr int listEntryHeight = 20;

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
    // A host's window on a bare display: nothing moves the X focus but the plug-in.
    X11Desktop desktop (false);
    ASSERT_TRUE (desktop.problem().empty()) << desktop.problem();
    const auto hostWindow = desktop.createHostWindow (900, 720);
    ASSERT_NE (hostWindow, 0u) << desktop.problem();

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
    window.x11 = hostWindow;
    ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
    ASSERT_TRUE (gui->show (instance.plugin));
    unsigned long editorWindow = 0;
    ASSERT_TRUE (pumpUntil (instance, [&] { return (editorWindow = desktop.firstChildOf (hostWindow)) != 0; }))
        << "the editor made no window in the host's";
    pumpForAWhile (instance);
    EXPECT_EQ (host.dirtyMarks, 0) << "opening the editor is no edit";

    int originX = 0, originY = 0; // the editor sits at the host window's corner
    desktop.originOf (hostWindow, originX, originY);
    const auto click = [&] (int x, int y, const char* what) {
        const auto delivery = desktop.clickInto (editorWindow, originX + x, originY + y,
                                                 [&] { pumpMainThread (instance, 10); });
        EXPECT_TRUE (delivery.reached) << what << " did not reach the editor: " << delivery.account;
    };

    // A grid cell.
    click (gridCellX, gridCellY, "the click on a grid cell");
    EXPECT_TRUE (pumpUntil (instance, [&] { return host.dirtyMarks > 0; })) << "a click on a grid cell told the host nothing";
    const auto afterCell = savedXml (instance);
    EXPECT_NE (sharedAttribute (afterCell, "cellStates"), sharedAttribute (xmlBefore, "cellStates"))
        << "the click did not reach a cell: has the window's layout moved?";

    // The tonic, picked from the selector's list.
    pumpForAWhile (instance);
    const auto marksBeforeTonic = host.dirtyMarks;
    const auto belowTonic = [&] {
        return desktop.pixels (originX + tonicX - 10, originY + tonicBottom + 10, 20, 6 * listEntryHeight);
    };
    const auto closed = belowTonic();
    click (tonicX, tonicY, "the click on the tonic selector");
    ASSERT_TRUE (pumpUntil (instance, [&] { return belowTonic() != closed; }, X11Desktop::musiciansPause))
        << "the tonic list did not open";
    pumpMainThread (instance, popupMenuTakesAClickAfterMs);
    // The sixth entry: the default tonic is the first.
    click (tonicX, tonicBottom + listEntryHeight * 11 / 2, "the click on the tonic list's entry");
    EXPECT_TRUE (pumpUntil (instance, [&] { return host.dirtyMarks > marksBeforeTonic; }))
        << "a tonic picked in the window told the host nothing";
    EXPECT_TRUE (pumpUntil (instance, [&] { return belowTonic() == closed; }, X11Desktop::musiciansPause))
        << "the tonic list stayed open";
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
