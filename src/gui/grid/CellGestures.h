#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What a press on a grid cell does, by its button and modifier keys, and the hints that name
// the gestures. Many Linux window managers take Alt+press (some Super+press) to move windows,
// so every action has a Ctrl/Shift gesture; Alt keeps working where the desktop lets it through.
enum class CellGesture { choose, clearGroup, mute, accent, tie };

inline CellGesture cellGestureFor (const juce::ModifierKeys& mods)
{
    const auto shift = mods.isShiftDown();
    if (mods.isCtrlDown() && shift)
        return mods.isRightButtonDown() ? CellGesture::tie : CellGesture::accent;
    if (mods.isAltDown())
        return shift ? CellGesture::tie : CellGesture::accent;
    if (shift)
        return CellGesture::clearGroup;
    if (mods.isCtrlDown() || mods.isRightButtonDown())
        return CellGesture::mute;
    return CellGesture::choose;
}

inline const char* const accentRowHint = "Click to toggle *accents* on individual divisions. Shortcut: *Ctrl+Shift* + click grid cell";
inline const char* const tieRowHint = "Click to toggle *ties* between divisions. Shortcut: *Ctrl+Shift* + right-click grid cell";
