#include "gui/panels/harmony/KeyCursorMemory.h"

#include "gui/framework/DialogOverlay.h"

void KeyCursorMemory::keysLeft (const juce::Component& control, bool cursorShown)
{
    // The component losing the keys hears of it after the one taking them has been named.
    const auto* taker = juce::Component::getCurrentlyFocusedComponent();

    // The window gave the keys up (another window has the X focus), or no one took them.
    auto steppedAway = taker == nullptr || taker->getTopLevelComponent() != control.getTopLevelComponent();

    // Otherwise the nearest dialog round the taker decides: one shown over the control, or the
    // control's own dialog (another of its controls took the keys).
    for (auto* c = taker; ! steppedAway && c != nullptr; c = c->getParentComponent())
    {
        if (auto* overlay = dynamic_cast<const Dialog::Overlay*> (c))
        {
            steppedAway = ! overlay->isParentOf (&control);
            break;
        }
    }

    shownWhenKeysLeft = cursorShown && steppedAway;
}

bool KeyCursorMemory::cursorShowsOnGain (juce::Component::FocusChangeType cause) noexcept
{
    const auto shows = cause == juce::Component::focusChangedByTabKey || shownWhenKeysLeft;
    shownWhenKeysLeft = false;
    return shows;
}
