#pragma once

#include <juce_events/juce_events.h>

// Hands the X events that wait in Xlib's queue to JUCE's X handler.
//
// The host runs JUCE's X handler when the X connection's descriptor has something to read. Any
// reply read off the connection elsewhere (a repaint's, a query for the X focus, made from a
// timer or a posted message) takes the events that arrived with it into Xlib's queue, and the
// descriptor is then empty: a musician's click or key would wait there unhandled until some
// later event woke the handler, a list opening or a typed Return landing only when the pointer
// next moves. On a busy machine, where events pile up between the editor's turns, that happens
// often. This looks at the queue on a timer and runs the handler when something waits.
// One for the process, shared by its open editors (the X connection is the process's).
// Message thread only; does nothing where there is no X display.
class QueuedXEventDispatcher : private juce::Timer
{
public:
    QueuedXEventDispatcher();
    ~QueuedXEventDispatcher() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (QueuedXEventDispatcher)
};
