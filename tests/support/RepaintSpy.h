#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace editortest
{
// A transparent layer laid over a component (same bounds, on top of its children) that records
// the areas the window repaints there: what a repaint() really reached, through the peer.
struct RepaintSpy : juce::Component
{
    explicit RepaintSpy (juce::Component& watched)
    {
        setInterceptsMouseClicks (false, false);
        watched.addAndMakeVisible (*this);
        setBounds (watched.getLocalBounds());
    }
    ~RepaintSpy() override
    {
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }
    void paint (juce::Graphics& g) override { painted.add (g.getClipBounds()); }

    juce::RectangleList<int> painted; // in the watched component's coordinates
};
} // namespace editortest
