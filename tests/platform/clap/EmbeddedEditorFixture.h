#pragma once

// The editor embedded in a host's top-level window, on a display with a click-to-focus window
// manager or a bare one, driven by real X input (XTest): what a musician's clicks and keys do.
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "X11Desktop.h"
#include "gui/framework/CorvalinEditor.h"
#include "gui/main/MainComponent.h"
#include "platform/clap/ClapPluginFactory.h"
#include "platform/clap/ClapPluginInstance.h"
#include "processor/CorvalinAudioProcessor.h"

#include <cctype>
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

    // A click at a point of a component, once: sent again only when the X server provably handed
    // it to no window of the editor (a window manager still busy with the last click on a
    // loaded machine). One that reached the editor and did nothing is the test's to find.
    void click (juce::Component& component, std::optional<juce::Point<float>> position = {})
    {
        const auto point = onScreen (component, position.value_or (component.getLocalBounds().toFloat().getCentre()));
        const auto delivery = desktop.clickInto (editorWindow(), point.x, point.y, [this] { pump (10); });
        if (! delivery.reached || delivery.reachedTimes > 1)
            ADD_FAILURE() << "a click at " << point.x << "," << point.y << " reached the editor's windows "
                          << delivery.reachedTimes << " times in " << delivery.sent << " tries: " << delivery.account
                          << "; " << describeFocus();
        desktop.windowManagerCaughtUp();
        pump (150); // the X server and the editor have their turn too
    }

    // A key, once, as for a click.
    void key (const char* name, bool shift = false)
    {
        const auto delivery = desktop.keyInto (editorWindow(), name, shift, [this] { pump (10); });
        if (! delivery.reached || delivery.reachedTimes > 1)
            ADD_FAILURE() << "the key " << name << " reached the editor's windows " << delivery.reachedTimes
                          << " times in " << delivery.sent << " tries: " << delivery.account << "; " << describeFocus();
        pump (150);
    }

    // Letters, digits and spaces, one key each (shifted for a capital).
    void type (const std::string& text)
    {
        for (const auto c : text)
        {
            const char name[] = { (char) std::tolower ((unsigned char) c), 0 };
            key (c == ' ' ? "space" : name, std::isupper ((unsigned char) c) != 0);
        }
    }

    unsigned long editorWindow() const { return (unsigned long) editor()->getWindowHandle(); }

    std::string describeFocus() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        const auto x = desktop.focusIsIn (editorWindow()) ? "; X focus in the editor's window"
                                                                                      : "; X focus elsewhere";
        return (focused == nullptr ? std::string ("nothing has the keys")
                                   : "the keys are with a " + std::string (typeid (*focused).name()) + " \"" + focused->getTitle().toStdString() + "\"")
               + x;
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
        ASSERT_TRUE (pumpUntil ([&] { return findMenuRow (text) != nullptr; })) << "the list did not open; " << text;
        pump (300); // a list takes a click as a choice only once it has been open a moment
        click (*findMenuRow (text));
        ASSERT_TRUE (pumpUntil ([&] { return ! box.isPopupActive(); })) << "the list stayed open; " << text;
        pump (100);
    }

    void clickCell (int row, int column)
    {
        auto& grid = main().gridContainer.grid;
        click (grid, grid.getCellBounds (row, column).getCentre());
        settleOn (grid);
    }

    // A musician's next key comes long after the window manager's focus moves around a click
    // have settled; on a loaded machine they take a while. Not asserted: where the keys end up
    // is what the tests check.
    void settleOn (juce::Component& component)
    {
        // The window manager's moves come first, then the editor's answers to them, which the
        // window manager may answer in turn; then steady for a while.
        for (int pass = 0; pass < 2; ++pass)
        {
            desktop.windowManagerCaughtUp();
            int steady = 0;
            pumpUntil ([&] {
                const auto settled = component.hasKeyboardFocus (false) && desktop.focusIsIn (editorWindow());
                steady = settled ? steady + 1 : 0;
                return steady >= 10;
            }, 3000);
        }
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
