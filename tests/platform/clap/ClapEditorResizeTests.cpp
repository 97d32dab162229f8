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
        if (! haveDisplay || gui == nullptr || ! gui->create (plugin, CLAP_WINDOW_API_X11, false))
            return;

        // The pointer of this test's own display rests outside every window, so only the
        // events sent below reach the editor.
        juce::Desktop::setMousePosition ({ 1915, 1075 });
        hostWindow.setBounds (0, 0, 1700, 1000);
        hostWindow.addToDesktop (juce::ComponentPeer::windowIgnoresMouseClicks);
        hostWindow.setVisible (true);
        const clap_window window { CLAP_WINDOW_API_X11, { reinterpret_cast<void*> (hostWindow.getWindowHandle()) } };
        open = gui->set_parent (plugin, &window) && gui->show (plugin);
        editor = dynamic_cast<CorvalinEditor*> (ClapPluginInstance::from (plugin).getGui().getEditor());
        pump (300);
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

    ClapHost host;
    const clap_plugin* plugin = nullptr;
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_state* state = nullptr;
    juce::Component hostWindow;
    CorvalinEditor* editor = nullptr;
    bool haveDisplay = false, open = false;
};

bool keepsShape (std::pair<uint32_t, uint32_t> size)
{
    return std::abs ((double) size.first - (double) size.second * 1.25) <= 1.25;
}
} // namespace

// The user drags the corner; the host answers each request with set_size as it comes, the way a
// host resizes its window and then the plug-in's. Every request keeps the editor's shape, the
// last one is the editor's size and stored scale, and no answer brings a request back.
TEST (ClapEditorResize, DraggingTheCornerAsksTheHostAndItsAnswersAskNothingBack)
{
    EmbeddedCorvalinEditor embedded;
    if (! embedded.haveDisplay)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ASSERT_TRUE (embedded.open);
    ASSERT_NE (embedded.editor, nullptr);
    ASSERT_EQ (embedded.size(), std::make_pair (800u, 640u));
    auto* corner = embedded.corner();
    ASSERT_NE (corner, nullptr) << "the editor shows its resize corner";

    const auto grab = embedded.editor->getLocalPoint (corner, corner->getLocalBounds().toFloat().getCentre() + juce::Point<float> (3.0f, 3.0f));
    embedded.pointerAt (grab, false);
    embedded.pointerAt (grab, true);

    size_t answered = 0;
    for (int step = 1; step <= 5; ++step)
    {
        embedded.pointerAt (grab + juce::Point<float> (20.0f * (float) step, 16.0f * (float) step), true);
        embedded.pump (20);
        // The host follows, and tells the editor the size its window now has.
        for (; answered < embedded.host.resizeRequests.size(); ++answered)
        {
            const auto [w, h] = embedded.host.resizeRequests[answered];
            EXPECT_TRUE (keepsShape ({ w, h })) << w << " x " << h;
            EXPECT_TRUE (embedded.gui->set_size (embedded.plugin, w, h));
        }
    }
    embedded.pointerAt (grab + juce::Point<float> (100.0f, 80.0f), false);
    embedded.pump (200);

    ASSERT_FALSE (embedded.host.resizeRequests.empty()) << "the host is asked to follow the drag";
    EXPECT_EQ (answered, embedded.host.resizeRequests.size()) << "an answer brought back a request";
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
