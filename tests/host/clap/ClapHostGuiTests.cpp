/*
 * Opens the module's editor inside a bare X11 top-level window, checks which window APIs it
 * accepts and prefers, and twice creates, parents, shows, optionally resizes, hides and destroys
 * it, since hosts may reopen an editor.
 */
#include <gtest/gtest.h>

#include "ClapTestHost.h"

#include "BareHostWindow.h"

namespace
{
using HostWindow = BareHostWindow;
} // namespace

TEST (ClapGui, EditorLivesInTheHostsX11WindowAndClosesCleanly)
{
    HostWindow hostWindow;
    // The display stays null when no X server accepted a connection within the window's retry
    // time.
    ASSERT_NE (hostWindow.display, nullptr) << "needs an X display (run under xvfb-run)";

    ClapModule module;
    ClapHost host;
    ClapInstance instance (module, host);
    ASSERT_NE (instance.plugin, nullptr);
    auto* gui = instance.extension<clap_plugin_gui> (CLAP_EXT_GUI);
    if (gui == nullptr)
        GTEST_SKIP() << "this build has no editor yet";

    EXPECT_TRUE (gui->is_api_supported (instance.plugin, CLAP_WINDOW_API_X11, false));
    // Only embedded X11 is accepted: floating X11 and Wayland are refused.
    EXPECT_FALSE (gui->is_api_supported (instance.plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->is_api_supported (instance.plugin, CLAP_WINDOW_API_WAYLAND, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->get_preferred_api (instance.plugin, &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);

    for (int round = 0; round < 2; ++round) // a host may open the editor again after closing it
    {
        ASSERT_TRUE (gui->create (instance.plugin, CLAP_WINDOW_API_X11, false));
        uint32_t width = 0, height = 0;
        ASSERT_TRUE (gui->get_size (instance.plugin, &width, &height));
        EXPECT_EQ (width, 800u); // stored scale 1
        EXPECT_EQ (height, 640u);

        clap_window window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = hostWindow.window;
        ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
        EXPECT_TRUE (gui->show (instance.plugin));
        // A second of pumping gives the editor time to map and draw before it is resized or
        // hidden.
        pumpMainThread (instance, 1000);

        if (gui->can_resize (instance.plugin))
        {
            // A square request of 1000 x 1000 must come back with the editor's 800 : 640 ratio,
            // that is 1.25.
            uint32_t w = 1000, h = 1000;
            ASSERT_TRUE (gui->adjust_size (instance.plugin, &w, &h));
            EXPECT_NEAR ((double) w / (double) h, 800.0 / 640.0, 0.01);
        }

        EXPECT_TRUE (gui->hide (instance.plugin));
        gui->destroy (instance.plugin);
        pumpMainThread (instance, 100);
    }
    // Closing the editor twice must leave the plug-in's file descriptors registered with the host.
    EXPECT_FALSE (host.fds.empty()); // the event loop keeps running without an editor
}
