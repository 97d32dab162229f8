#pragma once

#include "MainWindowFixture.h"

// The live main window driven through its peer: clicks, keys, picks from its menus and lists,
// and the dialogs they bring up.
class LiveWindowTest : public MainWindowTest
{
protected:
    LiveWindowTest()
    {
        editortest::focus (main().tonicSelector); // the window is on the display and has the focus
    }

    ~LiveWindowTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (10);
    }

    // JUCE closes an open menu once no window of the process has the focus.
    void keepFocus()
    {
        if (auto* peer = editor->getPeer(); peer != nullptr && ! peer->isFocused())
            peer->grabFocus();
    }

    void click (juce::Component& target)
    {
        keepFocus();
        juce::Component::SafePointer<juce::Component> safe (&target);
        editortest::press (target);
        if (safe != nullptr) // a menu closed in the meantime takes its rows with it
            editortest::release (*safe);
    }

    bool key (int code, juce::ModifierKeys modifiers = {})
    {
        keepFocus();
        const auto used = editortest::pressKey (main(), juce::KeyPress (code, modifiers, 0));
        pumpMessages (30);
        return used;
    }

    // The rows of the open menu, top to bottom, by the text they show.
    static juce::Array<juce::Component*> menuRows()
    {
        juce::Array<juce::Component*> rows;
        if (auto* menu = juce::Component::getCurrentlyModalComponent())
            for (auto* row : menu->getChildren())
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                    rows.add (row);
        return rows;
    }

    static juce::Component* findMenuRow (const juce::String& text)
    {
        for (auto* row : menuRows())
            if (row->getAccessibilityHandler()->getTitle() == text)
                return row;
        return nullptr;
    }

    // Opens the menu with a click on `opener` and waits for the row; tries again when another
    // window took the focus and so closed the menu.
    juce::Component* openMenuAt (juce::Component& opener, const juce::String& row)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            if (juce::Component::getCurrentlyModalComponent() == nullptr)
                click (opener);
            if (pumpUntil ([&] { return findMenuRow (row) != nullptr; }))
            {
                pumpMessages (300); // a menu takes a release as a choice only after a moment
                keepFocus();
                if (auto* found = findMenuRow (row))
                    return found;
            }
        }
        return nullptr;
    }

    bool pickFromMenu (juce::Component& opener, const juce::String& text)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            juce::Component::SafePointer<juce::Component> row (openMenuAt (opener, text));
            if (row == nullptr)
                continue;
            editortest::moveTo (*row);
            if (row == nullptr)
                continue;
            click (*row);
            if (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
                return true;
        }
        return false;
    }

    Dialog* shownDialog() const
    {
        auto* overlay = main().getOverlay();
        return overlay != nullptr && overlay->isVisible() ? overlay->getDialog() : nullptr;
    }

    template <typename T> T* waitForDialog() const
    {
        T* dialog = nullptr;
        pumpUntil ([&] { return (dialog = dynamic_cast<T*> (shownDialog())) != nullptr; });
        return dialog;
    }

    bool waitUntilNoDialog() const
    {
        return pumpUntil ([&] { return shownDialog() == nullptr; });
    }

    static juce::String titleOf (const Dialog& dialog)
    {
        for (auto* child : dialog.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return {};
    }
};
