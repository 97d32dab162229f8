#include "DirtyStateListener.h"

#include "processor/SharedState.h"

// Placeholder until the dirty rule lands: attaches and detaches, marks nothing yet.

DirtyStateListener::DirtyStateListener (SharedState& s, juce::ValueTree& shared, juce::ValueTree& parameters)
    : state (&s), sharedTree (shared), parameterTree (parameters)
{
    sharedTree.addListener (this);
    parameterTree.addListener (this);
}

DirtyStateListener::~DirtyStateListener()
{
    sharedTree.removeListener (this);
    parameterTree.removeListener (this);
}

void DirtyStateListener::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) {}
void DirtyStateListener::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) {}
void DirtyStateListener::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) {}
void DirtyStateListener::valueTreeChildOrderChanged (juce::ValueTree&, int, int) {}
