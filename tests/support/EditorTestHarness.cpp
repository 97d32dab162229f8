/*
 * Drives an editor with synthetic input. Each helper turns a position in a component into a point
 * in its top-level window, then feeds mouse or key events straight to that window's peer, putting
 * the window on the desktop first if needed. Event times come from one static clock, and the size
 * of each step decides whether two presses make a double click. ModifierKeys::currentModifiers is
 * set to match each event, and cleared after key presses and releases. ClickCount and OpenEditor
 * tie a button listener and a processor's editor to objects whose destructors undo the setup.
 */
#include "EditorTestHarness.h"

#include <juce_events/juce_events.h>

namespace editortest
{
juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}

namespace
{
// Event times run ahead of the clock in steps longer than the double-click interval, so two
// presses at one place are two single clicks unless a double click is asked for.
juce::int64 nextEventTime (bool sameClick)
{
    static juce::int64 last = 0;
    // Taking the maximum with the clock keeps times from lagging real time; e.g. last 2000, clock
    // 1500, same click: 2050.
    last = juce::jmax (last + (sameClick ? 50 : 1000), juce::Time::currentTimeMillis());
    return last;
}

juce::ComponentPeer& peerOf (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    if (! top->isOnDesktop())
    {
        top->setVisible (true);
        // The window takes no pointer events from the X server: tests running side by side on
        // one display share its pointer, and only the events sent here may reach the editor.
        top->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIgnoresMouseClicks);
    }
    auto* peer = top->getPeer();
    // After addToDesktop the top-level component is expected to have a peer; the reference below
    // relies on it.
    jassert (peer != nullptr);
    return *peer;
}

juce::Point<float> positionInPeer (juce::Component& component, std::optional<juce::Point<float>> position)
{
    const auto local = position.value_or (component.getLocalBounds().toFloat().getCentre());
    auto* top = component.getTopLevelComponent();
    // The peer takes positions relative to the top-level component, so the local point is
    // converted into its coordinates.
    return top->getLocalPoint (&component, local);
}

juce::ModifierKeys buttonModifiers (const Pointer& pointer)
{
    // Adds the button flag to the held keys; events carrying it are what the peer treats as the
    // button being down.
    return pointer.modifiers.withFlags (pointer.rightButton ? juce::ModifierKeys::rightButtonModifier
                                                            : juce::ModifierKeys::leftButtonModifier);
}

void send (juce::Component& component, juce::Point<float> peerPosition, juce::ModifierKeys modifiers, juce::int64 time)
{
    auto& peer = peerOf (component);
    // Handlers that read the global modifiers instead of the event's see the same keys.
    juce::ModifierKeys::currentModifiers = modifiers;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peerPosition, modifiers,
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}
} // namespace

void moveTo (juce::Component& component, std::optional<juce::Point<float>> position)
{
    send (component, positionInPeer (component, position), {}, nextEventTime (true));
}

void press (juce::Component& component, std::optional<juce::Point<float>> position, Pointer pointer)
{
    const auto at = positionInPeer (component, position);
    // A move without the button comes first so the component gets its enter; the down event's time
    // then lies 50 ms after it for a double click, or 1000 ms otherwise.
    send (component, at, pointer.modifiers, nextEventTime (true));
    send (component, at, buttonModifiers (pointer), nextEventTime (pointer.doubleClick));
}

void release (juce::Component& component, std::optional<juce::Point<float>> position, Pointer pointer)
{
    // An event without the button flag is the button coming up; the modifiers are then cleared so
    // later input does not inherit them.
    send (component, positionInPeer (component, position), pointer.modifiers, nextEventTime (true));
    juce::ModifierKeys::currentModifiers = {};
}

void click (juce::Component& component, std::optional<juce::Point<float>> position, Pointer pointer)
{
    press (component, position, pointer);
    release (component, position, pointer);
}

void drag (juce::Component& component, const std::vector<juce::Point<float>>& path, Pointer pointer)
{
    // An empty path sends nothing at all.
    if (path.empty())
        return;

    press (component, path.front(), pointer);
    // Intermediate points keep the button flag, so the peer reports them as drags.
    for (size_t i = 1; i < path.size(); ++i)
        send (component, positionInPeer (component, path[i]), buttonModifiers (pointer), nextEventTime (true));
    release (component, path.back(), pointer);
}

void moveAway (juce::Component& anyComponentOfTheWindow)
{
    auto* top = anyComponentOfTheWindow.getTopLevelComponent();
    // A point 50 pixels past the window's bottom-right corner lies outside it, so the peer reports
    // an exit.
    send (anyComponentOfTheWindow, { (float) top->getWidth() + 50.0f, (float) top->getHeight() + 50.0f }, {},
          nextEventTime (true));
}

bool pressKey (juce::Component& anyComponentOfTheWindow, const juce::KeyPress& key)
{
    auto& peer = peerOf (anyComponentOfTheWindow);
    // The key's own modifiers are set for its handling only, then cleared.
    juce::ModifierKeys::currentModifiers = key.getModifiers();
    const bool used = peer.handleKeyPress (key);
    juce::ModifierKeys::currentModifiers = {};
    return used;
}

void focus (juce::Component& component)
{
    // Called for its side effect: the window must be on the desktop before the component can take
    // focus.
    peerOf (component);
    component.grabKeyboardFocus();
}

void typeText (juce::Component& anyComponentOfTheWindow, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Each character becomes a key press with that code and text character and no modifiers,
        // e.g. 'a' as KeyPress ('a', {}, 'a').
        pressKey (anyComponentOfTheWindow, juce::KeyPress ((int) c, {}, c));
    }
}

ClickCount::ClickCount (juce::Button& buttonToWatch) : button (buttonToWatch)
{
    // Removed again in the destructor; the button must outlive this counter.
    button.addListener (this);
}

ClickCount::~ClickCount()
{
    button.removeListener (this);
}

OpenEditor::OpenEditor (CorvalinAudioProcessor& p) : processor (p)
{
    auto* created = dynamic_cast<CorvalinEditor*> (processor.createEditorIfNeeded());
    editor.reset (created);
}

OpenEditor::~OpenEditor()
{
    close();
}

void OpenEditor::close()
{
    if (editor != nullptr)
    {
        // The processor is told before the editor is deleted, as a host does; a second close finds
        // a null editor and does nothing.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
}
} // namespace editortest
