#include "HostedPlugin.h"

#include "../platform/clap/X11Desktop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <functional>

namespace
{
// A point just off the middle of the grid's cells (centred in the window, whatever their count)
// in the editor at its stored size (800 x 640).
constexpr int gridCellX = 403, gridCellY = 252;

// What a host hears from JUCE's VST3 hosting: the plug-in's set-dirty arrives as a change of
// its non-parameter state. The plug-in's own message thread may deliver it until the editor
// attaches the host's run loop.
struct DirtyCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    std::atomic<int> count { 0 };
};

// Gives both message loops time to deliver anything still on its way: used only to show that
// nothing comes.
void pumpForAWhile() { juce::MessageManager::getInstance()->runDispatchLoopUntil (600); }

// The deepest viewable window of the plug-in's size below the host's editor window: the
// plug-in's own editor, embedded (the host's window that holds it may have its size too).
// 0 while there is none.
::Window shownPluginWindow (::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;
    ::Window shown = 0;
    for (unsigned int i = 0; i < count && shown == 0; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        shown = shownPluginWindow (display, children[i]);
        if (shown == 0 && attributes.width == 800 && attributes.height == 640)
            shown = children[i];
    }
    if (children != nullptr)
        XFree (children);
    return shown;
}

juce::String sharedAttribute (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto document = HostedPlugin::documentIn (hostState);
    const auto* shared = document != nullptr ? document->getChildByName ("SharedState") : nullptr;
    return shared != nullptr ? shared->getStringAttribute (name) : juce::String();
}

// The host's state with the plug-in's setting stamped newer than any edit, so restoring it
// replaces the setting the instances share.
juce::MemoryBlock withNewerSetting (const juce::MemoryBlock& hostState)
{
    return HostedPlugin::withDocumentChanged (hostState, [] (juce::XmlElement& document)
    {
        if (auto* shared = document.getChildByName ("SharedState"))
            shared->setAttribute ("lastModified", "99999999999999");
    });
}
} // namespace

TEST (HostedVst3Dirty, AClickOnTheGridSetsTheProjectDirtyAndAStateLoadDoesNot)
{
    // A bare display: nothing moves the X focus but the toolkits. The desktop sends the click
    // and tells where the server handed it; this connection only looks for the plug-in's window.
    X11Desktop desktop (false);
    ASSERT_TRUE (desktop.problem().empty()) << desktop.problem();
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "needs an X display (run under xvfb-run)";
    const std::unique_ptr<::Display, int (*) (::Display*)> closeDisplay (display, XCloseDisplay);

    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    DirtyCounter dirty;
    plugin->addListener (&dirty);
    const juce::ScopeGuard stopListening { [&] { plugin->removeListener (&dirty); } };

    juce::MemoryBlock before;
    plugin->getStateInformation (before);
    const auto cellsBefore = sharedAttribute (*plugin, "cellStates");
    ASSERT_TRUE (cellsBefore.isNotEmpty());

    // Without an editor the plug-in runs its messages itself: a host restore tells nothing.
    plugin->setStateInformation (before.getData(), (int) before.getSize());
    pumpForAWhile();
    EXPECT_EQ (dirty.count.load(), 0) << "a state load without the editor";

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    const auto hostWindow = (::Window) (juce::pointer_sized_uint) editor->getWindowHandle();
    ::Window pluginWindow = 0;
    ASSERT_TRUE (pumpUntil ([&] { return (pluginWindow = shownPluginWindow (display, hostWindow)) != 0; }))
        << "the plug-in's editor did not show";
    pumpForAWhile();
    EXPECT_EQ (dirty.count.load(), 0) << "opening the editor is no edit";

    // A real click, through the X server, on a grid cell: sent once, and handed to the plug-in's
    // own window (not the host's around it).
    const auto origin = editor->getScreenPosition();
    const auto delivery = desktop.clickInto (pluginWindow, origin.x + gridCellX, origin.y + gridCellY, [] { pumpMessages (10); });
    ASSERT_TRUE (delivery.reached) << "the click on a grid cell did not reach the plug-in's window: " << delivery.account;
    EXPECT_TRUE (pumpUntil ([&] { return dirty.count.load() > 0; })) << "a click on a grid cell did not set the project dirty";
    EXPECT_NE (sharedAttribute (*plugin, "cellStates"), cellsBefore) << "the click did not reach a cell: has the window's layout moved?";

    // The host restores the project's state with the editor open.
    pumpForAWhile();
    const auto marksBeforeLoad = dirty.count.load();
    const auto newer = withNewerSetting (before);
    ASSERT_GT (newer.getSize(), 0u);
    plugin->setStateInformation (newer.getData(), (int) newer.getSize());
    pumpForAWhile();
    EXPECT_EQ (dirty.count.load(), marksBeforeLoad) << "a state load with the editor open";
    EXPECT_EQ (sharedAttribute (*plugin, "cellStates"), cellsBefore);

    editor.reset();
    pumpForAWhile();
}
