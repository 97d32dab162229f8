#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Remembers, for a control with a key cursor (the keyboard's marked key, a chord slot's ring),
// whether the cursor showed when the keys left it. A cursor the musician made show stays while
// the keys only step away and come back: to another window (the window gives the keys up and
// later hands them back) or to a question shown over the editor. A move to another control of
// the editor forgets it, so a click that brings the keys back from there leaves it hidden.
// Message thread only.
class KeyCursorMemory
{
public:
    // From the control's focusLost, with whether its cursor shows.
    void keysLeft (const juce::Component& control, bool cursorShown);
    // From the control's focusGained: whether the cursor shows now. Tab shows it; a hand-back
    // brings back one that showed when the keys left.
    bool cursorShowsOnGain (juce::Component::FocusChangeType cause) noexcept;

private:
    bool shownWhenKeysLeft = false;
};
