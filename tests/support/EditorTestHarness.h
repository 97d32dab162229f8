#pragma once

#include "gui/framework/CorvalinEditor.h"
#include "processor/CorvalinAudioProcessor.h"
#include "support/MessagePump.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace editortest
{
// A mouse event at a position of a component, as the component itself would receive it.
juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position);

// Real input. Each function below puts the component's top-level window on the desktop (under
// the test's X display) when it is not there yet, then sends the events through the window's
// peer, so they travel the way a user's do: enter and exit, mouse listeners, button states,
// drags, focus and key listeners. Positions are in the component's own coordinates; a
// missing position means its centre. Every press is a single click unless `doubleClick`.
struct Pointer
{
    juce::ModifierKeys modifiers {};  // Shift, Ctrl (command), Alt
    bool rightButton = false;
    bool doubleClick = false;          // count this press as the second of a double click
};

void moveTo (juce::Component& component, std::optional<juce::Point<float>> position = {});
void press (juce::Component& component, std::optional<juce::Point<float>> position = {}, Pointer pointer = {});
void release (juce::Component& component, std::optional<juce::Point<float>> position = {}, Pointer pointer = {});
void click (juce::Component& component, std::optional<juce::Point<float>> position = {}, Pointer pointer = {});
// Presses at the first point, moves through the others with the button held, releases at the last.
void drag (juce::Component& component, const std::vector<juce::Point<float>>& path, Pointer pointer = {});
// Moves the pointer off the window altogether (the last component under it gets its exit).
void moveAway (juce::Component& anyComponentOfTheWindow);

// Sends a key press to the component that has the keyboard focus (or the window); returns
// whether someone used it. focus() gives the component the keyboard focus first.
bool pressKey (juce::Component& anyComponentOfTheWindow, const juce::KeyPress& key);
void focus (juce::Component& component);
// Types text, one key press per character.
void typeText (juce::Component& anyComponentOfTheWindow, const juce::String& text);

// Counts the clicks a button reports to its listeners: where a click is meant to change
// nothing (an arrow at the end of its range), this shows that it reached the button at all.
class ClickCount : private juce::Button::Listener
{
public:
    explicit ClickCount (juce::Button& buttonToWatch);
    ~ClickCount() override;

    int get() const noexcept { return clicks; }

private:
    void buttonClicked (juce::Button*) override { ++clicks; }

    juce::Button& button;
    int clicks = 0;
};

// An editor opened on a processor the way a host opens one, closed when this goes away.
class OpenEditor
{
public:
    explicit OpenEditor (CorvalinAudioProcessor& processor);
    ~OpenEditor();

    CorvalinEditor& operator*() const { return *editor; }
    CorvalinEditor* operator->() const { return editor.get(); }
    CorvalinEditor* get() const { return editor.get(); }

    // Closes the editor now, as a host does.
    void close();

private:
    CorvalinAudioProcessor& processor;
    std::unique_ptr<CorvalinEditor> editor;
};
} // namespace editortest
