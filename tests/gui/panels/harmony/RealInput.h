/*
 * click sends a move, a press and a release at one point, the way a real click arrives, and
 * pressKey holds the key's modifiers only for the press and returns whether the window used the
 * key.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Mouse clicks and key presses delivered through the window's peer, the way the windowing
// system delivers them; the component's top-level window goes on the desktop first.
namespace editortest
{
inline juce::ComponentPeer& peerOf (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    if (! top->isOnDesktop())
    {
        top->setVisible (true);
        top->addToDesktop (0);
    }
    return *top->getPeer();
}

inline void click (juce::Component& component, std::optional<juce::Point<float>> position = {})
{
    // Shared by all clicks: each event gets a time at least a second after the previous one, so
    // separate clicks are never merged into a double-click.
    static juce::int64 last = 0;
    auto& peer = peerOf (component);
    const auto local = position.value_or (component.getLocalBounds().toFloat().getCentre());
    // The peer takes positions in the top-level component's coordinates.
    const auto where = component.getTopLevelComponent()->getLocalPoint (&component, local);
    const auto send = [&] (juce::ModifierKeys mods)
    {
        last = juce::jmax (last + 1000, juce::Time::currentTimeMillis());
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, last);
    };
    send ({});
    send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send ({});
}

inline bool pressKey (juce::Component& anyComponentOfTheWindow, const juce::KeyPress& key)
{
    auto& peer = peerOf (anyComponentOfTheWindow);
    juce::ModifierKeys::currentModifiers = key.getModifiers();
    const bool used = peer.handleKeyPress (key);
    // Cleared so that later events carry no stale modifiers.
    juce::ModifierKeys::currentModifiers = {};
    return used;
}
} // namespace editortest
