#pragma once

#include <functional>
#include <juce_data_structures/juce_data_structures.h>

// Forwards every event of one value tree to a single argument-less callback; the callback
// re-reads whatever it needs. Registered by address on the owner's own juce::ValueTree object,
// so it can be neither copied nor moved: to watch another tree, build a new one.
// Message thread only.
class ValueTreeChangeCallback : private juce::ValueTree::Listener
{
public:
    ValueTreeChangeCallback (juce::ValueTree& treeToWatch, std::function<void()> callbackToCall, bool callNow);
    ~ValueTreeChangeCallback() override;

    ValueTreeChangeCallback (const ValueTreeChangeCallback&) = delete;
    ValueTreeChangeCallback& operator= (const ValueTreeChangeCallback&) = delete;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    void notify();

    juce::ValueTree* tree;
    std::function<void()> callback;
};
