// The real editor embedded through the CLAP wrapper, resized by the user with its corner: the
// host is asked for each new size, and answering with set_size asks nothing back.
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "ClapX11TestSupport.h"
#include "gui/framework/CorvalinEditor.h"
#include "music/Identifiers.h"
#include "platform/clap/ClapPluginFactory.h"
#include "platform/clap/ClapPluginInstance.h"
#include "processor/CorvalinAudioProcessor.h"

#include <cmath>

namespace
{
// The wrapper around the real processor with its editor open in a host window.
struct EmbeddedCorvalinEditor
{
    EmbeddedCorvalinEditor()
    {
        haveDisplay = prepareBareX11Display();
        auto* instance = new ClapPluginInstance (ClapPluginFactory::descriptor, *host.get(),
                                                 [] { return new CorvalinAudioProcessor(); });
        plugin = instance->plugin();
        EXPECT_TRUE (plugin->init (plugin));
        gui = static_cast<const clap_plugin_gui*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
        state = static_cast<const clap_plugin_state*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
        if (! haveDisplay || gui == nullptr)
            return;

        // The pointer of this test's own display rests outside every window, so only the
        // events sent below reach the editor.
        juce::Desktop::setMousePosition ({ 1915, 1075 });
        hostWindow.setBounds (0, 0, 1700, 1000);
        hostWindow.addToDesktop (juce::ComponentPeer::windowIgnoresMouseClicks);
        hostWindow.setVisible (true);
        open = openEditor();
    }

    // The host opens the editor in its window, as it does each time the user shows it.
    bool openEditor()
    {
        if (! gui->create (plugin, CLAP_WINDOW_API_X11, false))
            return false;
        const clap_window window { CLAP_WINDOW_API_X11, { reinterpret_cast<void*> (hostWindow.getWindowHandle()) } };
        const bool shown = gui->set_parent (plugin, &window) && gui->show (plugin);
        editor = dynamic_cast<CorvalinEditor*> (ClapPluginInstance::from (plugin).getGui().getEditor());
        pump (300);
        return shown && editor != nullptr;
    }

    void closeEditor()
    {
        gui->destroy (plugin);
        editor = nullptr;
        pump (50);
    }

    ~EmbeddedCorvalinEditor()
    {
        if (gui != nullptr)
            gui->destroy (plugin);
        pump (50);
        plugin->destroy (plugin);
    }

    void pump (int milliseconds) { pumpMainThreadOf (plugin, host, milliseconds); }

    std::pair<uint32_t, uint32_t> size() const
    {
        uint32_t w = 0, h = 0;
        EXPECT_TRUE (gui->get_size (plugin, &w, &h));
        return { w, h };
    }

    // What adjust_size makes of a size.
    std::pair<uint32_t, uint32_t> adjusted (std::pair<uint32_t, uint32_t> size) const
    {
        EXPECT_TRUE (gui->adjust_size (plugin, &size.first, &size.second));
        return size;
    }

    double storedScale() const
    {
        MemoryOStream saved (1 << 16);
        if (! state->save (plugin, &saved.stream) || saved.data.size() < 9)
            return -1.0;
        const auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) saved.data.data() + 8, (int) saved.data.size() - 9));
        if (xml == nullptr)
            return -1.0;
        const auto* parameters = xml->getChildByName ("Parameters");
        return parameters != nullptr ? parameters->getDoubleAttribute (IDs::pluginScaleFactor.toString(), -1.0) : -1.0;
    }

    juce::Component* corner() const
    {
        for (auto* child : editor->getChildren())
            if (auto* resizer = dynamic_cast<juce::ResizableCornerComponent*> (child); resizer != nullptr && resizer->isVisible())
                return resizer;
        return nullptr;
    }

    // One step of the user's pointer over the editor's window, in the editor's coordinates,
    // the left button held or not.
    void pointerAt (juce::Point<float> position, bool buttonDown)
    {
        static juce::int64 time = 0;
        time = juce::jmax (time + 30, juce::Time::currentTimeMillis());
        const auto modifiers = buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = modifiers;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, time);
    }

    // The user drags the corner by a distance in whole pixels, in a few steps; the host
    // answers each request with set_size as it comes, the way a host resizes its window and
    // then the plug-in's. Returns the requests whose answer the editor refused.
    std::vector<std::pair<uint32_t, uint32_t>> dragCorner (juce::Point<int> distance, int steps)
    {
        auto* resizer = corner();
        if (resizer == nullptr)
        {
            ADD_FAILURE() << "the editor shows its resize corner";
            return {};
        }
        const auto grab = editor->getLocalPoint (resizer, resizer->getLocalBounds().toFloat().getCentre() + juce::Point<float> (3.0f, 3.0f));
        pointerAt (grab, false);
        pointerAt (grab, true);

        std::vector<std::pair<uint32_t, uint32_t>> refused;
        for (int step = 1; step <= steps; ++step)
        {
            pointerAt (grab + (distance * step / steps).toFloat(), true);
            pump (20);
            for (; answered < host.resizeRequests.size(); ++answered)
                if (const auto [w, h] = host.resizeRequests[answered]; ! gui->set_size (plugin, w, h))
                    refused.push_back ({ w, h });
        }
        pointerAt (grab + distance.toFloat(), false);
        pump (200);
        return refused;
    }

    ClapHost host;
    const clap_plugin* plugin = nullptr;
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_state* state = nullptr;
    juce::Component hostWindow;
    CorvalinEditor* editor = nullptr;
    bool haveDisplay = false, open = false;
    size_t answered = 0; // resize requests the host has answered
};

bool keepsShape (std::pair<uint32_t, uint32_t> size)
{
    return std::abs ((double) size.first - (double) size.second * 1.25) <= 1.25;
}
} // namespace

// The user drags the corner; the host answers each request with set_size as it comes. Every
// request keeps the editor's shape, the last one is the editor's size and stored scale, and no
// answer brings a request back.
TEST (ClapEditorResize, DraggingTheCornerAsksTheHostAndItsAnswersAskNothingBack)
{
    EmbeddedCorvalinEditor embedded;
    if (! embedded.haveDisplay)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ASSERT_TRUE (embedded.open);
    ASSERT_NE (embedded.editor, nullptr);
    ASSERT_EQ (embedded.size(), std::make_pair (800u, 640u));

    EXPECT_TRUE (embedded.dragCorner ({ 100, 80 }, 5).empty()) << "an answer was refused";

    ASSERT_FALSE (embedded.host.resizeRequests.empty()) << "the host is asked to follow the drag";
    for (const auto& request : embedded.host.resizeRequests)
        EXPECT_TRUE (keepsShape (request)) << request.first << " x " << request.second;
    EXPECT_EQ (embedded.answered, embedded.host.resizeRequests.size()) << "an answer brought back a request";
    EXPECT_EQ (embedded.host.resizeRequests.back(), std::make_pair (900u, 720u));
    EXPECT_EQ (embedded.size(), std::make_pair (900u, 720u));
    EXPECT_NEAR (embedded.storedScale(), 900.0 / 800.0, 1.0e-4);

    // A host that rounds the size its own way is followed quietly too.
    const auto requestsBefore = embedded.host.resizeRequests.size();
    embedded.gui->set_size (embedded.plugin, 899, 721);
    embedded.pump (100);
    EXPECT_EQ (embedded.host.resizeRequests.size(), requestsBefore);
    EXPECT_TRUE (keepsShape (embedded.size()));
    EXPECT_NEAR (embedded.storedScale(), embedded.size().first / 800.0, 1.0e-4);
}

// Whatever width or height the corner ends at, the size the editor asks for is the one
// adjust_size, set_size and get_size agree on, and the scale it stores reopens the editor at
// that size again. The widths cover every last digit; a drag mostly downwards lets the height
// lead.
TEST (ClapEditorResize, EverySizeTheCornerGivesIsAcceptedAndReopensTheSame)
{
    EmbeddedCorvalinEditor embedded;
    if (! embedded.haveDisplay)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ASSERT_TRUE (embedded.open);

    struct Drag { juce::Point<int> distance; bool widthLeads; };
    std::vector<Drag> drags;
    for (int x = 200; x < 210; ++x)
        drags.push_back ({ { x, 160 }, true });
    for (int y = 161; y < 165; ++y)
        drags.push_back ({ { 160, y }, false });

    for (const auto& drag : drags)
    {
        SCOPED_TRACE (drag.distance.toString());
        ASSERT_TRUE (embedded.gui->set_size (embedded.plugin, 800, 640));
        embedded.pump (50);

        const auto requestsBefore = embedded.host.resizeRequests.size();
        EXPECT_TRUE (embedded.dragCorner (drag.distance, 3).empty()) << "an answer was refused";
        ASSERT_GT (embedded.host.resizeRequests.size(), requestsBefore) << "the host is asked to follow the drag";
        EXPECT_EQ (embedded.answered, embedded.host.resizeRequests.size()) << "an answer brought back a request";

        const auto asked = embedded.host.resizeRequests.back();
        if (drag.widthLeads)
            EXPECT_EQ (asked.first, 800u + (uint32_t) drag.distance.x);
        else
            EXPECT_EQ (asked.second, 640u + (uint32_t) drag.distance.y);
        EXPECT_TRUE (keepsShape (asked)) << asked.first << " x " << asked.second;
        EXPECT_EQ (embedded.size(), asked);
        EXPECT_EQ (embedded.adjusted (asked), asked);
        EXPECT_NEAR (embedded.storedScale(), asked.first / 800.0, 1.0e-6);

        // Opened again at the stored scale: the same size, which a host that sets the size
        // get_size reports leaves alone.
        embedded.closeEditor();
        ASSERT_TRUE (embedded.openEditor());
        EXPECT_EQ (embedded.size(), asked);
        EXPECT_EQ (embedded.adjusted (embedded.size()), asked);
        EXPECT_TRUE (embedded.gui->set_size (embedded.plugin, asked.first, asked.second));
        embedded.pump (50);
        EXPECT_EQ (embedded.size(), asked);
        EXPECT_EQ (embedded.host.resizeRequests.size(), embedded.answered) << "opening or the host's answer asked for a resize";
    }
}
