#pragma once

#include "MainWindowFixture.h"
#include "support/PopupMenuTiming.h"

#include <typeinfo>

// The live main window driven through its peer: clicks, keys, picks from its menus and lists,
// and the dialogs they bring up. Each click and key is sent once; the helpers that open a menu
// or pick from one check that the input did so and fail the test, saying what was lost, when it
// did not.
class LiveWindowTest : public MainWindowTest
{
protected:
    // Each test process has an X display of its own and no window manager: the window is given
    // the keyboard focus once here, as a window manager gives it to a window it maps. Nothing
    // hands it back later: on a display no one else uses, a window that loses it has a fault of
    // its own, which click() and key() report (a real key would go nowhere, and JUCE closes an
    // open menu once no window of the process has the focus).
    LiveWindowTest()
    {
        editortest::focus (main().tonicSelector);
    }

    void SetUp() override
    {
        ASSERT_TRUE (windowHasFocus()) << "the window did not get the keyboard focus";
    }

    ~LiveWindowTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (10);
    }

    // How long a menu, list or dialog may take to answer an input (a run under valgrind needs
    // more).
    int answerTimeout = 5000;

    bool windowHasFocus() const
    {
        auto* peer = editor->getPeer();
        return peer != nullptr && peer->isFocused();
    }

    void click (juce::Component& target, std::optional<juce::Point<float>> position = {}, editortest::Pointer pointer = {})
    {
        EXPECT_TRUE (windowHasFocus()) << "the window lost the keyboard focus before a click";
        juce::Component::SafePointer<juce::Component> safe (&target);
        editortest::press (target, position, pointer);
        if (safe != nullptr) // a menu closed by the press takes its rows with it
            editortest::release (*safe, position, pointer);
    }

    void rightClick (juce::Component& target)
    {
        click (target, std::nullopt, editortest::Pointer { {}, true });
    }

    // Sends the key to the window once; returns whether a component used it.
    bool key (int code, juce::ModifierKeys modifiers = {})
    {
        EXPECT_TRUE (windowHasFocus()) << "the window lost the keyboard focus before a key";
        const auto used = editortest::pressKey (main(), juce::KeyPress (code, modifiers, 0));
        pumpMessages (30);
        return used;
    }

    static juce::String shownRows()
    {
        juce::StringArray titles;
        for (auto* row : menuRows())
            titles.add (titleOfRow (*row));
        return titles.joinIntoString (" | ");
    }

    // Opens the menu of `opener` with one click and returns the row of that text once the menu
    // takes clicks; fails the test and returns null when the click opened no menu or the menu
    // lacks the row.
    juce::Component* openMenuAt (juce::Component& opener, const juce::String& text, int occurrence = 0)
    {
        if (juce::Component::getCurrentlyModalComponent() != nullptr)
        {
            ADD_FAILURE() << "a menu is open already: a click on " << describe (opener) << " would close it";
            return nullptr;
        }

        click (opener);
        if (! pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, answerTimeout))
        {
            ADD_FAILURE() << "the click on " << describe (opener) << " opened no menu";
            return nullptr;
        }
        if (! pumpUntil ([&] { return findMenuRow (text, occurrence) != nullptr; }, answerTimeout))
        {
            ADD_FAILURE() << "the menu of " << describe (opener) << " has no row \"" << text << "\" (" << occurrence
                          << "): " << shownRows();
            return nullptr;
        }

        // Counted from when the row was first seen, which is after the menu was made.
        const auto seen = juce::Time::getMillisecondCounter();
        pumpUntil ([seen] { return juce::Time::getMillisecondCounter() > seen + (juce::uint32) popupMenuTakesAClickAfterMs; },
                   popupMenuTakesAClickAfterMs + 1000);

        auto* row = findMenuRow (text, occurrence);
        if (row == nullptr)
            ADD_FAILURE() << "the menu of " << describe (opener) << " closed by itself before its row was clicked";
        return row;
    }

    // Clicks a row of the open menu once; fails the test unless the menu closes on it and has
    // handed the choice to its owner (which happens as the menu goes away).
    bool chooseRow (juce::Component& row)
    {
        const auto text = titleOfRow (row);
        juce::Component::SafePointer<juce::Component> menu (row.getParentComponent());
        click (row);
        if (! pumpUntil ([&] { return menu == nullptr; }, answerTimeout))
        {
            ADD_FAILURE() << "the menu is still open after the click on \"" << text << "\": the click was lost";
            return false;
        }
        return true;
    }

    // Opens the menu with one click on `opener` and chooses the row with one click.
    bool pickFromMenu (juce::Component& opener, const juce::String& text, int occurrence = 0)
    {
        auto* row = openMenuAt (opener, text, occurrence);
        return row != nullptr && chooseRow (*row);
    }

    Dialog* shownDialog() const
    {
        auto* overlay = main().getOverlay();
        return overlay != nullptr && overlay->isVisible() ? overlay->getDialog() : nullptr;
    }

    template <typename T> T* waitForDialog() const
    {
        T* dialog = nullptr;
        pumpUntil ([&] { return (dialog = dynamic_cast<T*> (shownDialog())) != nullptr; }, answerTimeout);
        return dialog;
    }

    bool waitUntilNoDialog() const
    {
        return pumpUntil ([&] { return shownDialog() == nullptr; }, answerTimeout);
    }

    static juce::String titleOf (const Dialog& dialog)
    {
        for (auto* child : dialog.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return {};
    }

private:
    static juce::String describe (juce::Component& component)
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
            return "the box showing \"" + box->getText() + "\"";
        if (auto* button = dynamic_cast<juce::Button*> (&component))
            return "the button \"" + button->getButtonText() + "\"";
        return component.getName().isNotEmpty() ? component.getName() : juce::String (typeid (component).name());
    }
};
