#pragma once

#include "gui/framework/CorvalinEditor.h"
#include "processor/CorvalinAudioProcessor.h"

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

// An editor opened on a processor the way a host opens one, closed when this goes away.
class OpenEditor
{
public:
    explicit OpenEditor (CorvalinAudioProcessor& processor);
    ~OpenEditor();

    CorvalinEditor& operator*() const { return *editor; }
    CorvalinEditor* operator->() const { return editor.get(); }
    CorvalinEditor* get() const { return editor.get(); }

private:
    CorvalinAudioProcessor& processor;
    std::unique_ptr<CorvalinEditor> editor;
};
} // namespace editortest
