// The editor's focus keeper against a click-to-focus window manager, played in-process: the
// editor sits in a host window whose X focus the test moves, and the focus events that follow
// reach the window in the orders such a desktop delivers them around a click.
#include "gui/main/MainWindowFixture.h"
#include "gui/main/SavePresetDialog.h"
#include "support/PopupMenuTiming.h"
#include "support/SliderTextBox.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace
{
// The peer of a host window under a window manager. It is focused while the X focus is in it,
// which only the test (the window manager) decides: the window's own requests for the focus
// change nothing. FocusOut and FocusIn reach it when the test delivers them, with the guards of
// JUCE's X11 peer: heard only when the X focus has really left or come back, once each.
// (A real window's peer asks the X server, where tests running beside this one move the focus
// at will, and on a bare display its own requests for the focus succeed at once: it cannot be
// held "without the X focus" while a click arrives.)
class WindowManagedPeer : public juce::ComponentPeer
{
public:
    WindowManagedPeer (juce::Component& window, int styleFlags, void* nativeWindowForCursors)
        : juce::ComponentPeer (window, styleFlags), nativeWindow (nativeWindowForCursors)
    {
    }

    void setXFocus (bool inWindow) { xFocus = inWindow; }

    void focusOutArrives()
    {
        if (! xFocus && focused)
        {
            focused = false;
            handleFocusLoss();
        }
    }

    void focusInArrives()
    {
        if (xFocus && ! focused)
        {
            focused = true;
            handleFocusGain();
        }
    }

    bool isFocused() const override { return xFocus; }
    void grabFocus() override {}
    void toFront (bool) override {}

    void* getNativeHandle() const override { return nativeWindow; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toBehind (juce::ComponentPeer*) override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }

private:
    void* nativeWindow;
    juce::Rectangle<int> bounds;
    bool xFocus = false;
    bool focused = false; // what the window last heard: FocusIn or FocusOut
};

// The host window. The pointer's shape is set on a native window, which is a hidden one here.
class WindowManagedHost : public juce::Component
{
public:
    ~WindowManagedHost() override { removeFromDesktop(); }

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        forCursors.addToDesktop (0);
        return new WindowManagedPeer (*this, styleFlags, forCursors.getWindowHandle());
    }

private:
    juce::Component forCursors;
};

// JUCE closes an open menu while no window of the process has the X focus. The host window's
// peer here is no X window: a real one, which takes no keys, holds the X focus for the process.
class ActiveApplication
{
public:
    ActiveApplication()
    {
        window.setSize (1, 1);
        window.addToDesktop (0);
        window.setVisible (true);
        auto* peer = window.getPeer();
        active = peer != nullptr && pumpUntil ([peer] {
            peer->grabFocus();
            return peer->isFocused() && juce::Process::isForegroundProcess();
        });
    }

    bool active = false;

private:
    juce::Component window;
};

class KeyboardFocusKeeperTest : public MainWindowTest
{
protected:
    KeyboardFocusKeeperTest()
    {
        host.setSize (editor->getWidth(), editor->getHeight());
        host.addAndMakeVisible (*editor);
        host.setVisible (true);
        host.addToDesktop (0);
        peer = dynamic_cast<WindowManagedPeer*> (host.getPeer());
        xFocusReturns();
        focusInHeard();
        settle();
    }

    // What the window manager does, one step at a time.
    void xFocusLeaves() { peer->setXFocus (false); }
    void xFocusReturns() { peer->setXFocus (true); }
    void focusOutHeard() { peer->focusOutArrives(); }
    void focusInHeard() { peer->focusInArrives(); }

    // Runs what the focus changes so far posted (the keeper hears of them a message turn later),
    // and what that posts in turn.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            auto reached = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([reached] { *reached = true; });
            pumpUntil ([reached] { return *reached; });
        }
    }

    // The button held down, moved to a point of the same component.
    void dragTo (juce::Component& component, juce::Point<float> position)
    {
        const auto time = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime() + juce::RelativeTime::milliseconds (20);
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, host.getLocalPoint (&component, position), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time.toMilliseconds());
    }

    static juce::Component* keys() { return juce::Component::getCurrentlyFocusedComponent(); }

    // The row of the open list that shows this text, once the list takes a click on it; null
    // when the list has no such row or closed by itself while the test waited.
    static juce::Component* rowOfOpenList (const juce::String& text)
    {
        pumpUntil ([&] { return findMenuRow (text) != nullptr; });
        pumpMessages (popupMenuTakesAClickAfterMs);
        return findMenuRow (text);
    }

    juce::Slider& tempoBox()
    {
        shared().setDawSync (false);
        pumpUntil ([this] { return main().bpmSlider.isShowing() && main().bpmSlider.isEnabled(); });
        return main().bpmSlider;
    }

    // Types a tempo into the box's open editor and presses Return: whether the tempo took it.
    testing::AssertionResult typeTempo (juce::Slider& slider, int tempo)
    {
        auto* box = textBoxOf (slider);
        auto* editorOfBox = box != nullptr ? box->getCurrentTextEditor() : nullptr;
        if (editorOfBox == nullptr)
            return testing::AssertionFailure() << "the box's editor is not open";
        if (keys() != editorOfBox)
            return testing::AssertionFailure() << "the keys are with " << describe (keys()) << ", not with the box's editor";
        editortest::typeText (main(), juce::String (tempo));
        editortest::pressKey (main(), juce::KeyPress (juce::KeyPress::returnKey));
        settle();
        if (juce::roundToInt (slider.getValue()) != tempo)
            return testing::AssertionFailure() << "the box shows " << slider.getValue();
        return testing::AssertionSuccess();
    }

    static std::string describe (juce::Component* component)
    {
        if (component == nullptr)
            return "nobody";
        auto text = component->getName();
        if (auto* label = dynamic_cast<juce::Label*> (component))
            text = label->getText();
        else if (auto* box = dynamic_cast<juce::ComboBox*> (component))
            text = box->getText();
        else if (auto* field = dynamic_cast<juce::TextEditor*> (component))
            text = field->getText();
        return (typeid (*component).name() + juce::String (" \"") + text + "\"").toStdString();
    }

    // Whether the keys are with that component; says with whom they are when not.
    static testing::AssertionResult keysAreWith (juce::Component* expected)
    {
        if (keys() == expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the keys are with " << describe (keys()) << ", not with " << describe (expected);
    }

    WindowManagedHost host;
    WindowManagedPeer* peer = nullptr;
};

// A number box opens its editor when the button comes up. When the window manager then takes
// the X focus and gives it back, the window hands the keys to that editor; unless the keeper's
// choice followed the keys into the editor on the release, it takes them back to the box
// round it, which uses none, and the typed tempo goes nowhere.
TEST_F (KeyboardFocusKeeperTest, TheKeysFollowANumberBoxIntoTheEditorItOpensOnTheRelease)
{
    auto& slider = tempoBox();
    ASSERT_NE (textBoxOf (slider), nullptr);
    auto& box = *textBoxOf (slider);

    // The release and the X focus gone and back, heard in one go: the keeper learns of the
    // editor only through the restore. (An editor still without the keys a moment after a loss
    // closes, as it does when the musician switches to another application.)
    editortest::press (box);
    editortest::release (box);
    ASSERT_TRUE (keysAreWith (box.getCurrentTextEditor()));
    xFocusLeaves();
    focusOutHeard();
    xFocusReturns();
    focusInHeard();
    settle();

    EXPECT_TRUE (typeTempo (slider, 96));
}

// A label holds itself modal while its editor is open, as a menu does. The window manager
// takes the X focus while the button is down on the box; the release opens the editor once the
// X focus is back, and the window's restore then hands the keys to the box, which had them at
// the loss. Were the open box taken for a menu, the keeper would leave the keys there and the
// typed tempo would go nowhere.
TEST_F (KeyboardFocusKeeperTest, ANumberBoxHoldingItsEditorOpenIsNoMenu)
{
    auto& slider = tempoBox();
    ASSERT_NE (textBoxOf (slider), nullptr);
    auto& box = *textBoxOf (slider);

    editortest::press (box);
    ASSERT_TRUE (keysAreWith (&box));
    xFocusLeaves();
    focusOutHeard();
    settle();
    xFocusReturns();
    editortest::release (box);
    ASSERT_TRUE (keysAreWith (box.getCurrentTextEditor()));
    focusInHeard();
    settle();

    EXPECT_TRUE (typeTempo (slider, 96));
}

// The same click with the keeper hearing of the editor taking the keys before the window's
// restore: it counts that as the restore, so the restore itself, which lands the keys on the
// box round the editor, comes when the keeper expects none. The box holds the editor open
// around the musician's choice, so keys landing on it can only be such a restore, and they go
// back to the editor.
TEST_F (KeyboardFocusKeeperTest, ARestoreLandingOnTheBoxRoundTheOpenEditorGoesBackToTheEditor)
{
    auto& slider = tempoBox();
    ASSERT_NE (textBoxOf (slider), nullptr);
    auto& box = *textBoxOf (slider);

    editortest::press (box);
    xFocusLeaves();
    focusOutHeard();
    settle();
    xFocusReturns();
    editortest::release (box);
    settle();
    ASSERT_TRUE (keysAreWith (box.getCurrentTextEditor()));
    focusInHeard();
    settle();

    EXPECT_TRUE (typeTempo (slider, 96));
}

// Return closes the box's editor, which takes the keys with it. With nothing holding the keys
// the window records no loss when the window manager takes the X focus around the next click
// on the box, and its restore hands them to the grid, which had them at the last loss: the
// next tempo would go to the grid. The keys stay with the box round the closed editor.
TEST_F (KeyboardFocusKeeperTest, TheKeysStayWithTheBoxWhenItsEditorClosesOnReturn)
{
    auto& slider = tempoBox();
    ASSERT_NE (textBoxOf (slider), nullptr);
    auto& box = *textBoxOf (slider);
    auto& grid = main().gridContainer.grid;

    // The grid had the keys when the window last lost the X focus.
    editortest::click (grid, grid.getCellBounds (0, 2).getCentre());
    settle();
    ASSERT_TRUE (keysAreWith (&grid));
    xFocusLeaves();
    focusOutHeard();
    settle();
    xFocusReturns();
    focusInHeard();
    settle();

    editortest::click (box);
    settle();
    ASSERT_TRUE (typeTempo (slider, 96));

    xFocusLeaves();
    focusOutHeard();
    settle();
    editortest::press (box);
    xFocusReturns();
    editortest::release (box);
    focusInHeard();
    settle();

    EXPECT_TRUE (typeTempo (slider, 144));
}

// A list shown inside the window takes no keys, so JUCE hands those of a click on one of its
// rows to the main window round it. Whether the window's restore then gives them back to the
// selector depends on when the window manager's focus move around the click arrives: before the
// press (the keys come back with the X focus), after it (a busy machine), or not at all (no
// window manager). In every order the keys end with the selector, as the musician left them.
TEST_F (KeyboardFocusKeeperTest, APickFromAListLeavesTheKeysWithTheSelectorWhateverTheOrderOfTheFocusMoves)
{
    enum Move { beforeThePress, afterTheRelease, none };
    struct Case
    {
        const char* name;
        Move move;
        const char* length;
    };
    const Case cases[] {
        { "the window manager's move before the press", beforeThePress, "9" },
        { "the window manager's move after the release", afterTheRelease, "6" },
        { "no window manager", none, "8" },
    };

    const ActiveApplication application;
    ASSERT_TRUE (application.active) << "no window of the process got the X focus";
    auto& selector = main().divisionsSelector;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editortest::click (selector);
        settle();
        ASSERT_TRUE (keysAreWith (&selector));
        auto* row = rowOfOpenList (c.length);
        ASSERT_NE (row, nullptr) << "the list did not open";

        if (c.move == beforeThePress)
        {
            xFocusLeaves();
            focusOutHeard();
            xFocusReturns();
        }
        juce::Component::SafePointer<juce::Component> pressed (row);
        editortest::press (*row);
        if (pressed != nullptr)
            editortest::release (*pressed);
        if (c.move == afterTheRelease)
        {
            settle();
            xFocusLeaves();
            focusOutHeard();
            settle();
            xFocusReturns();
        }
        if (c.move != none)
            focusInHeard();
        settle();

        ASSERT_TRUE (pumpUntil ([&] { return shared().getDivisions() == c.length; })) << "the pick did not land";
        settle();
        EXPECT_TRUE (keysAreWith (&selector));
    }
}

// A text field selects all its text whenever it gets the keys, and the window hands them back
// on every restore: the next key would replace the name being typed. A click in the field
// around the window manager's moves places the caret or a selection as in a field that never
// lost the keys, whether the keys come back with the click or after it.
TEST_F (KeyboardFocusKeeperTest, ATextFieldCarriesOnWhereTheMusicianLeftItOrClicked)
{
    enum Restore { noClick, afterRelease, whileDragging };
    struct Case
    {
        const char* name;
        Restore restore;
        int clickAt, dragTo; // indices of the text; no drag where they are equal
        const char* expected;
    };
    const Case cases[] {
        { "the window goes and comes back", noClick, 0, 0, "HelloWorldX" },
        { "a click, the window back after the release", afterRelease, 5, 5, "HelloXWorld" },
        { "a drag, the window back after the release", afterRelease, 5, 10, "HelloX" },
        { "a drag, the window back while the button is down", whileDragging, 5, 10, "HelloX" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        main().savePresetButtonClicked();
        auto* dialog = main().getOverlay() == nullptr ? nullptr : dynamic_cast<SavePresetDialog*> (main().getOverlay()->getDialog());
        ASSERT_NE (dialog, nullptr);
        auto& field = dialog->getNameEditor();
        settle();
        ASSERT_TRUE (keysAreWith (&field));
        editortest::typeText (main(), "HelloWorld");
        ASSERT_EQ (field.getText().toStdString(), "HelloWorld");

        const auto at = [&] (int index)
        {
            const auto caret = field.getCaretRectangleForCharIndex (index).toFloat();
            return juce::Point<float> { caret.getX(), caret.getCentreY() };
        };

        xFocusLeaves();
        focusOutHeard();
        settle();
        // A click's press brings the X focus back before the window hears of it: the keys come
        // back with the click.
        xFocusReturns();
        if (c.restore != noClick)
        {
            // A hand's click: the message loop turns between its press, moves and release.
            editortest::press (field, at (c.clickAt));
            settle();
            if (c.restore == whileDragging)
            {
                focusInHeard();
                settle();
            }
            if (c.dragTo != c.clickAt)
            {
                dragTo (field, at (c.dragTo));
                settle();
            }
            editortest::release (field, at (c.dragTo));
            settle();
        }
        focusInHeard();
        settle();

        ASSERT_TRUE (keysAreWith (&field));
        editortest::typeText (main(), "X");
        EXPECT_EQ (field.getText().toStdString(), c.expected);

        editortest::pressKey (main(), juce::KeyPress (juce::KeyPress::escapeKey));
        settle();
        ASSERT_EQ (main().getOverlay(), nullptr) << "Escape left the dialog open";
    }
}
} // namespace
