#pragma once

#include "support/EditorTestHarness.h"

// Keyboard tests share one X display with the tests running beside them, and any of those may
// take the keyboard focus at any time. A user types only into the active window, so these
// tests make theirs active again before each key and each look at the focus.
namespace activewindow
{
// Makes the window active, as a click on its title bar does: it takes the X focus, and JUCE
// refocuses what had the focus when the window was left.
inline void activate (juce::Component& anyComponentOfTheWindow)
{
    auto* peer = anyComponentOfTheWindow.getPeer();
    if (peer == nullptr)
        return;

    if (! peer->isFocused())
    {
        peer->grabFocus();
        pumpMessages (10); // the window's focus-in arrives
    }

    if (! anyComponentOfTheWindow.getTopLevelComponent()->hasKeyboardFocus (true))
        peer->handleFocusGain();
}
} // namespace activewindow
