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
// where it takes no keys, its nearest ancestor that does: the main window or the open dialog,
// unless that holds the control that has the keys, which then keeps them; the target of Tab and
// of a dialog's own focus moves) and puts the focus back there once the window has regained it.
// The choice follows the keys into a part the chosen control opens on the click's release (a
// number box's editor), and when that part goes away the keys stay with the control round it:
// the window records a loss only while something in it has the keys, and otherwise its restore
// hands them to whatever had them at an earlier loss.
// A text field that gets the keys back that way carries on where the musician left it, and a
// click in it places the caret as in a field that never lost them.
// Message thread only.
class KeyboardFocusKeeper : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    explicit KeyboardFocusKeeper (juce::Component& editorToWatch);
    ~KeyboardFocusKeeper() override;

    // The editor forwards its focusOfChildComponentChanged: the whole window gained or lost the
    // keyboard.
    void windowFocusChanged();

    // The component a click on this one gives the keys to (the one that has them, when the click
    // falls on a part round it that takes none), or null when the click leaves the focus alone
    // (a control that never takes it on a click, a row of an open menu).
    juce::Component* keyTargetOfClickOn (juce::Component& clicked) const;

    // Whether a control inside `within` could take the keys now: shown, enabled and wanting them.
    static bool canTakeKeysIn (const juce::Component& within, juce::Component* control);

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component* focused) override;
    bool canTakeKeys (juce::Component* component) const;
    // What has the keys in the window, or gets them back when the window regains the X focus.
    juce::Component* keyHolder() const;
    void carryOnInField();
    void choose (juce::Component* component);
    void keepKeysInWindow();
    void keepKeysOutOfMenu();
    void takeOverWhatTheClickPlaced (const juce::MouseEvent& e);
    bool isInOpenMenu (juce::Component& component) const;

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> chosen;
    juce::Component::SafePointer<juce::Component> chosenParent; // where the keys go if the chosen part goes away
    bool windowLostKeys = false; // the X focus left the window: the next focus change is its restore

    // The text field that had the keys when the X focus left, as it was then (kept until it is
    // typed in or loses the keys inside the window). A field selects all its text whenever it
    // gets the keys, so after the window's restore the next key would replace what was typed.
    juce::Component::SafePointer<juce::TextEditor> fieldAtLoss;
    juce::String textAtLoss;
    juce::Range<int> selectionAtLoss;
    int caretAtLoss = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusKeeper)
};
