#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keys with the control the musician last clicked or tabbed to, whatever the window
// manager does with the X focus.
//
// A click-to-focus window manager hands the X focus to the host's top-level window on every
// click, and the editor's embedded window gets it back a moment later. A click that arrives while
// the editor's window is not focused moves no keyboard focus, and when the focus returns the
// window restores the control it had at the loss: a selector used minutes ago would then take
// the grid's arrow keys. This remembers the control the keys belong to (the clicked control or,
// where it takes no keys, its nearest ancestor that does: the main window or the open dialog;
// the target of Tab and of a dialog's own focus moves) and puts the focus back there once the
// window has regained it. Message thread only.
class KeyboardFocusKeeper : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    explicit KeyboardFocusKeeper (juce::Component& editorToWatch);
    ~KeyboardFocusKeeper() override;

    // The editor forwards its focusOfChildComponentChanged: the whole window gained or lost the
    // keyboard.
    void windowFocusChanged();

    // Where the keys belong now (null before the musician chose anything).
    juce::Component* getChosen() const noexcept { return chosen.getComponent(); }

    // The component a click on this one gives the keys to, or null when the click leaves the
    // focus alone (a control that never takes it on a click, a row of an open menu).
    juce::Component* keyTargetOfClickOn (juce::Component& clicked) const;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component* focused) override;
    bool canTakeKeys (juce::Component* component) const;
    static bool isInOpenMenu (juce::Component& component);

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> chosen;
    bool windowLostKeys = false; // the X focus left the window: the next focus change is its restore

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusKeeper)
};
