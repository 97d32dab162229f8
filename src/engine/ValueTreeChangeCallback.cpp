/*
 * Keeps a pointer to the watched tree, adds itself as listener on construction and removes itself
 * in the destructor, so the tree object must outlive it. Every listener event, of any kind, goes
 * to notify, which calls the callback when one was given.
 */
#include "engine/ValueTreeChangeCallback.h"

ValueTreeChangeCallback::ValueTreeChangeCallback (juce::ValueTree& treeToWatch,
                                                  std::function<void()> callbackToCall,
                                                  bool callNow)
    : tree (&treeToWatch), callback (std::move (callbackToCall))
{
    tree->addListener (this);

    // With callNow the callback runs once right away, after the listener is added.
    if (callNow)
        notify();
}

ValueTreeChangeCallback::~ValueTreeChangeCallback()
{
    tree->removeListener (this);
}

void ValueTreeChangeCallback::notify()
{
    if (callback)
        callback();
}

void ValueTreeChangeCallback::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { notify(); }
void ValueTreeChangeCallback::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) { notify(); }
void ValueTreeChangeCallback::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) { notify(); }
void ValueTreeChangeCallback::valueTreeChildOrderChanged (juce::ValueTree&, int, int) { notify(); }
void ValueTreeChangeCallback::valueTreeParentChanged (juce::ValueTree&) { notify(); }
void ValueTreeChangeCallback::valueTreeRedirected (juce::ValueTree&) { notify(); }
