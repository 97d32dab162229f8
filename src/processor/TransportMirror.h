#pragma once

#include <juce_core/juce_core.h>

// The engine's transport as the message thread sees it. The processor's timer copies the engine's
// play state and division into the instance's "TemporaryState" tree whenever they change, so an
// open editor follows the playhead by listening to that tree instead of polling the engine with a
// timer of its own, and wakes for nothing while the transport stands.
namespace TransportIDs
{
inline const juce::Identifier playing { "enginePlaying" };
inline const juce::Identifier hostPlaying { "hostPlaying" };
inline const juce::Identifier currentDivision { "currentDivision" };
} // namespace TransportIDs
