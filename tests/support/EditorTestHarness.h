#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace editortest
{
// Runs the message loop for a while, so posted calls, timers and triggered clicks arrive.
void pumpMessages (int milliseconds);

// Pumps until the condition holds or the time is up; returns the condition's last value.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);

// A mouse event at a position of a component, as the component itself would receive it.
juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position);

} // namespace editortest
