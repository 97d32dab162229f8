#pragma once

#include <juce_data_structures/juce_data_structures.h>

class SharedState;

// Marks the loaded preset as modified when the musical state or the per-instance settings
// change. Listens to the shared-state tree it was made for and to the parameter tree; leaves
// both when destroyed. Message thread.
class DirtyStateListener : public juce::ValueTree::Listener
{
public:
    // Both trees are the owners' own objects, so the listener follows when a load redirects them.
    DirtyStateListener (SharedState& state, juce::ValueTree& sharedTree, juce::ValueTree& parameterTree);
    ~DirtyStateListener() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;

    SharedState* state;
    juce::ValueTree& sharedTree;
    juce::ValueTree& parameterTree;

    JUCE_DECLARE_NON_COPYABLE (DirtyStateListener)
};
