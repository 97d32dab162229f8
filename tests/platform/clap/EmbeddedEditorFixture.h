#pragma once

// The editor embedded in a host's top-level window, on a display with a click-to-focus window
// manager or a bare one, driven by real X input (XTest): what a musician's clicks and keys do.
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "X11Desktop.h"
#include "../../support/PopupMenuTiming.h"
#include "gui/framework/CorvalinEditor.h"
#include "gui/main/MainComponent.h"
#include "platform/clap/ClapPluginFactory.h"
#include "platform/clap/ClapPluginInstance.h"
#include "processor/CorvalinAudioProcessor.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>

class EmbeddedEditorUnderWindowManager : public testing::Test
{
protected:
    EmbeddedEditorUnderWindowManager() = default;
    // Without the window manager the display is bare: clicks go straight to the editor's window.
    explicit EmbeddedEditorUnderWindowManager (bool withWindowManager) : desktop (withWindowManager) {}

    void SetUp() override
    {
        if (! desktop.problem().empty())
            GTEST_SKIP() << desktop.problem();
        hostWindow = desktop.createHostWindow (900, 720);
        ASSERT_NE (hostWindow, 0u) << desktop.problem();

        auto* instance = new ClapPluginInstance (ClapPluginFactory::descriptor, *host.get(),
                                                 [] { return new CorvalinAudioProcessor(); });
        plugin = instance->plugin();
        ASSERT_TRUE (plugin->init (plugin));
        gui = static_cast<const clap_plugin_gui*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
        ASSERT_NE (gui, nullptr);
        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        const clap_window window { CLAP_WINDOW_API_X11, { reinterpret_cast<void*> (hostWindow) } };
        ASSERT_TRUE (gui->set_parent (plugin, &window));
        ASSERT_TRUE (gui->show (plugin));
        ASSERT_TRUE (pumpUntil ([this] { return editor() != nullptr && editor()->isShowing(); }));
        pump (300);
    }

    void TearDown() override
    {
        if (plugin == nullptr)
            return;
        if (gui != nullptr)
            gui->destroy (plugin);
        pump (50);
        plugin->destroy (plugin);
    }

    CorvalinAudioProcessor& processor() const
    {
        return static_cast<CorvalinAudioProcessor&> (ClapPluginInstance::from (plugin).getProcessor());
    }
    CorvalinEditor* editor() const { return dynamic_cast<CorvalinEditor*> (processor().getActiveEditor()); }
    MainComponent& main() const { return *editor()->getMainComponent(); }
    SharedState& shared() const { return processor().getSharedState(); }

    void pump (int milliseconds) { pumpMainThreadOf (plugin, host, milliseconds); }
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000)
    {
        return pumpMainThreadOfUntil (plugin, host, condition, timeoutMilliseconds);
    }

    // The screen point of a position inside a component of the editor.
    juce::Point<int> onScreen (juce::Component& component, juce::Point<float> position) const
    {
        int x = 0, y = 0;
        desktop.originOf (editorWindow(), x, y);
        const auto inEditor = editor()->getLocalPoint (&component, position) * editor()->getDesktopScaleFactor();
        return { x + juce::roundToInt (inEditor.x), y + juce::roundToInt (inEditor.y) };
    }

    static constexpr int musiciansPause = X11Desktop::musiciansPause;

    // Input is sent once and never again. Input that went to another window than the editor's
    // (the host's, which a real host would act on) is lost to the musician and fails here; input
    // that reached the editor and did nothing is the test's to find.
    bool reached (const X11Desktop::Delivery& delivery, const std::string& what)
    {
        if (! delivery.reached)
            ADD_FAILURE() << what << " did not reach the editor: " << delivery.account << "; " << describeFocus();
        return delivery.reached;
    }

    // A click at a point of a component.
    void click (juce::Component& component, std::optional<juce::Point<float>> position = {})
    {
        const auto point = onScreen (component, position.value_or (component.getLocalBounds().toFloat().getCentre()));
        reached (desktop.clickInto (editorWindow(), point.x, point.y, [this] { pump (10); }),
                 "a click at " + std::to_string (point.x) + "," + std::to_string (point.y));
        desktop.windowManagerCaughtUp();
        pump (150); // the X server and the editor have their turn too
    }

    // A key, with modifiers held around it (X11Desktop::shift, X11Desktop::control).
    void key (const char* name, unsigned modifiers = 0)
    {
        reached (desktop.keyInto (editorWindow(), name, [this] { pump (10); }, modifiers),
                 std::string ("the key ") + name);
        pump (150);
    }

    // Letters, digits and spaces, one key each (shifted for a capital).
    void type (const std::string& text)
    {
        for (const auto c : text)
        {
            const char name[] = { (char) std::tolower ((unsigned char) c), 0 };
            key (c == ' ' ? "space" : name, std::isupper ((unsigned char) c) != 0 ? X11Desktop::shift : 0u);
        }
    }

    unsigned long editorWindow() const { return (unsigned long) editor()->getWindowHandle(); }

    // Who has the keys in the editor, and which window the X focus is on.
    std::string describeFocus()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return (focused == nullptr ? std::string ("nothing in the editor has the keys")
                                   : "the keys are with a " + std::string (typeid (*focused).name()) + " \""
                                         + focused->getTitle().toStdString() + "\"")
               + "; " + desktop.describeFocus (editorWindow());
    }

    // The row of the open list that shows this text.
    static juce::Component* findMenuRow (const juce::String& text)
    {
        if (auto* menu = juce::Component::getCurrentlyModalComponent())
            for (auto* row : menu->getChildren())
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    return row;
        return nullptr;
    }

    // Opens a selector's list with a click and clicks the row of that text.
    void pickFromList (juce::ComboBox& box, const juce::String& text)
    {
        click (box);
        ASSERT_TRUE (pumpUntil ([&] { return findMenuRow (text) != nullptr; }))
            << "the list did not open; " << text << "; " << describeFocus();
        pump (popupMenuTakesAClickAfterMs);
        auto* row = findMenuRow (text);
        ASSERT_NE (row, nullptr) << "the list closed by itself before its row was clicked; " << text << "; "
                                 << describeFocus();
        click (*row);
        ASSERT_TRUE (pumpUntil ([&] { return ! box.isPopupActive(); })) << "the list stayed open; " << text;
        pump (100);
    }

    void clickCell (int row, int column)
    {
        auto& grid = main().gridContainer.grid;
        click (grid, grid.getCellBounds (row, column).getCentre());
        settleOn (grid);
    }

    // The keys are with the component, and the X focus in the editor's window, within a
    // musician's pause after the step, and stay there: the window manager's focus moves around a
    // click, and the editor's answers to them (which the window manager may answer in turn), are
    // over by then. Fails when they are not: the musician's next key would go astray.
    bool settleOn (juce::Component& component)
    {
        using Clock = std::chrono::steady_clock;
        using std::chrono::milliseconds;
        const auto start = Clock::now();
        const auto there = [&] { return component.hasKeyboardFocus (false) && desktop.focusIsIn (editorWindow()); };
        Clock::time_point firstThere {};
        // There without a break for a while, before the deadline.
        const auto holdsBy = [&] (Clock::time_point deadline) {
            Clock::time_point since {};
            const auto left = std::chrono::duration_cast<milliseconds> (deadline - Clock::now()).count();
            return pumpUntil ([&] {
                if (! there())
                {
                    since = {};
                    return false;
                }
                if (since == Clock::time_point {})
                    since = Clock::now();
                if (firstThere == Clock::time_point {})
                    firstThere = since;
                return Clock::now() - since >= milliseconds (100);
            }, (int) std::max<decltype (left)> (left, 0));
        };
        desktop.windowManagerCaughtUp();
        auto settled = holdsBy (start + milliseconds (musiciansPause));
        if (settled)
        {
            desktop.windowManagerCaughtUp();
            settled = holdsBy (std::max (start + milliseconds (musiciansPause), Clock::now() + milliseconds (200)));
        }
        if (! settled)
            ADD_FAILURE() << "a pause after the step the keys are not with the " << typeid (component).name() << " \""
                          << component.getTitle() << "\" ("
                          << (firstThere == Clock::time_point {}
                                  ? std::string ("never there")
                                  : "first there after "
                                        + std::to_string (std::chrono::duration_cast<milliseconds> (firstThere - start).count())
                                        + " ms, not for long")
                          << "); " << describeFocus();
        return settled;
    }

    X11Desktop desktop;
    unsigned long hostWindow = 0;
    ClapHost host;
    const clap_plugin* plugin = nullptr;
    const clap_plugin_gui* gui = nullptr;
};

// Told of every focus change in the editor's process before the editor's keyboard keeper is.
class FocusHook : private juce::FocusChangeListener
{
public:
    explicit FocusHook (std::function<void (juce::Component*)> onChange) : callback (std::move (onChange))
    {
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }
    ~FocusHook() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }

private:
    void globalFocusChanged (juce::Component* focused) override { callback (focused); }
    std::function<void (juce::Component*)> callback;
};

// The same on a display with or without a window manager.
class EmbeddedEditorOnEitherDesktop : public EmbeddedEditorUnderWindowManager, public testing::WithParamInterface<bool>
{
protected:
    EmbeddedEditorOnEitherDesktop() : EmbeddedEditorUnderWindowManager (GetParam()) {}
};
