// The built module's editor in a host's top-level window under a click-to-focus window manager,
// driven by real X input as a musician drives it: selectors used once never take the grid's
// keys afterwards. Only the stored state is read; positions are those of the editor's layout
// at scale 1 for a fresh instance (length "12 (4x3)", three rows).
#include <gtest/gtest.h>

#include "ClapPluginTest.h"
#include "ClapStateText.h"
#include "../../platform/clap/X11Desktop.h"

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace
{
struct Point
{
    int x, y;
};

// Editor coordinates at scale 1.
constexpr Point lengthBox { 260, 138 }, tonicBox { 260, 82 }, claveBox { 405, 138 };
constexpr int selectorHalfHeight = 11;
constexpr Point cell (int row, int column) { return { 290 + 20 * column, 233 + 15 * row }; }

class ClapFocusUnderWindowManager : public ClapPluginTest
{
protected:
    void SetUp() override
    {
        ClapPluginTest::SetUp();
        if (! desktop.problem().empty())
            GTEST_SKIP() << desktop.problem();
        hostWindow = desktop.createHostWindow (900, 720);
        ASSERT_NE (hostWindow, 0u) << desktop.problem();

        gui = instance.extension<clap_plugin_gui> (CLAP_EXT_GUI);
        ASSERT_NE (gui, nullptr);
        ASSERT_TRUE (gui->create (instance.plugin, CLAP_WINDOW_API_X11, false));
        uint32_t width = 0, height = 0;
        ASSERT_TRUE (gui->get_size (instance.plugin, &width, &height));
        ASSERT_EQ (width, 800u) << "the positions below are the layout's at scale 1";
        clap_window window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = hostWindow;
        ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
        ASSERT_TRUE (gui->show (instance.plugin));
        pumpMainThread (instance, 800);
        desktop.originOf (hostWindow, origin.x, origin.y); // the editor sits at the window's corner
        editorWindow = desktop.firstChildOf (hostWindow);
        ASSERT_NE (editorWindow, 0u) << "the editor made no window in the host's";
    }

    void TearDown() override
    {
        if (gui != nullptr)
        {
            gui->destroy (instance.plugin);
            pumpMainThread (instance, 50);
        }
    }

    // Input is sent once: input that reached the editor and did nothing is what these tests look
    // for, and input that went elsewhere (the host's window, say) is lost to the musician too.
    void expectReached (const X11Desktop::Delivery& delivery, const std::string& what)
    {
        EXPECT_TRUE (delivery.reached) << what << " did not reach the editor: " << delivery.account << "; now "
                                       << desktop.describeFocus (editorWindow);
    }

    void click (Point p)
    {
        expectReached (desktop.clickInto (editorWindow, origin.x + p.x, origin.y + p.y,
                                          [this] { pumpMainThread (instance, 10); }),
                       "a click at " + std::to_string (p.x) + "," + std::to_string (p.y));
        pumpMainThread (instance, 250);
    }

    void key (const char* name)
    {
        expectReached (desktop.keyInto (editorWindow, name, [this] { pumpMainThread (instance, 10); }),
                       std::string ("the key ") + name);
        pumpMainThread (instance, 250);
    }

    // Within a musician's pause after a click the X focus is in the editor's window, and stays
    // there a while: the window manager's focus moves around the click are over.
    void settleInEditor()
    {
        using Clock = std::chrono::steady_clock;
        desktop.windowManagerCaughtUp();
        Clock::time_point since {};
        EXPECT_TRUE (pumpUntil (instance, [&] {
            if (! desktop.focusIsIn (editorWindow))
                since = {};
            else if (since == Clock::time_point {})
                since = Clock::now();
            return since != Clock::time_point {} && Clock::now() - since >= std::chrono::milliseconds (100);
        }, X11Desktop::musiciansPause)) << "a pause after the click, " << desktop.describeFocus (editorWindow);
    }

    // A strip of the screen below a selector, where its list opens (inside the editor's window):
    // what the musician sees change when the list opens and change back when it closes.
    std::vector<unsigned long> belowSelector (Point box)
    {
        return desktop.pixels (origin.x + box.x - 10, origin.y + box.y + selectorHalfHeight + 10, 20, 60);
    }

    // The selector takes the keys the way a musician gives them: its list opened and closed.
    void useSelector (Point box)
    {
        const auto closed = belowSelector (box);
        click (box);
        ASSERT_TRUE (pumpUntil (instance, [&] { return belowSelector (box) != closed; }, X11Desktop::musiciansPause))
            << "the list of the selector at " << box.x << "," << box.y << " did not open; "
            << desktop.describeFocus (editorWindow);
        key ("Escape");
        ASSERT_TRUE (pumpUntil (instance, [&] { return belowSelector (box) == closed; }, X11Desktop::musiciansPause))
            << "Escape did not close the list of the selector at " << box.x << "," << box.y << "; "
            << desktop.describeFocus (editorWindow);
    }

    std::string stored (const char* attribute)
    {
        auto* state = instance.extension<clap_plugin_state> (CLAP_EXT_STATE);
        MemoryOStream saved (1 << 16);
        if (state == nullptr || ! state->save (instance.plugin, &saved.stream))
            return "(no state)";
        const auto xml = ClapStateText::unframe (saved.data).value_or ("");
        std::smatch match;
        const std::regex pattern (std::string ("<SharedState[^>]* ") + attribute + "=\"([^\"]*)\"");
        return std::regex_search (xml, match, pattern) ? match[1].str() : "(absent)";
    }

    X11Desktop desktop;
    unsigned long hostWindow = 0, editorWindow = 0;
    Point origin { 0, 0 };
    const clap_plugin_gui* gui = nullptr;
};
} // namespace

TEST_F (ClapFocusUnderWindowManager, SelectorsUsedBeforeNeverTakeTheGridsKeys)
{
    const auto length = stored ("divisions"), tonic = stored ("tonic"), clave = stored ("clave");
    ASSERT_EQ (length, "12 (4x3)");

    // Each round: a selector takes the keys, the musician clicks a cell and presses keys of the
    // grid. Return toggles the cell under the grid's cursor: the cells change, the selector's
    // setting does not (Return or an arrow on a selector would open its list or step it).
    const Point selectors[] { lengthBox, tonicBox, claveBox, lengthBox };
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        useSelector (selectors[round]);
        if (HasFatalFailure())
            return;
        click (cell (round % 3, 2 + round));
        settleInEditor();
        const auto cellsAfterClick = stored ("cellStates");
        key ("Right");
        key ("Down");
        key ("Return");
        EXPECT_TRUE (pumpUntil (instance, [&] { return stored ("cellStates") != cellsAfterClick; }))
            << "Return did not reach the grid";
        EXPECT_EQ (stored ("divisions"), length);
        EXPECT_EQ (stored ("tonic"), tonic);
        EXPECT_EQ (stored ("clave"), clave);
    }
}
