// The built module's editor in a host's top-level window under a click-to-focus window manager,
// driven by real X input as a musician drives it: selectors used once never take the grid's
// keys afterwards. Only the stored state is read; positions are those of the editor's layout
// at scale 1 for a fresh instance (length "12 (4x3)", three rows).
#include <gtest/gtest.h>

#include "ClapPluginTest.h"
#include "ClapStateText.h"
#include "../../platform/clap/X11Desktop.h"

#include <regex>

namespace
{
struct Point
{
    int x, y;
};

// Editor coordinates at scale 1.
constexpr Point lengthBox { 260, 138 }, tonicBox { 260, 82 }, claveBox { 405, 138 };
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

    // Input is sent once, and again only when the X server provably handed it to no window of
    // the editor: input that reached the editor and did nothing is what these tests look for.
    void click (Point p)
    {
        const auto delivery = desktop.clickInto (editorWindow, origin.x + p.x, origin.y + p.y,
                                                 [this] { pumpMainThread (instance, 10); });
        EXPECT_TRUE (delivery.reached && delivery.reachedTimes <= 1)
            << "a click at " << p.x << "," << p.y << " reached the editor's windows " << delivery.reachedTimes
            << " times in " << delivery.sent << " tries: " << delivery.account;
        pumpMainThread (instance, 250);
    }

    void key (const char* name)
    {
        const auto delivery = desktop.keyInto (editorWindow, name, false, [this] { pumpMainThread (instance, 10); });
        EXPECT_TRUE (delivery.reached && delivery.reachedTimes <= 1)
            << "the key " << name << " reached the editor's windows " << delivery.reachedTimes << " times in "
            << delivery.sent << " tries: " << delivery.account;
        pumpMainThread (instance, 250);
    }

    // The selector takes the keys the way a musician gives them: its list opened and closed.
    void useSelector (Point box)
    {
        click (box);
        pumpMainThread (instance, 300);
        key ("Escape");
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
        click (cell (round % 3, 2 + round));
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
