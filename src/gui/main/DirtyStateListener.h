#pragma once

#include <juce_data_structures/juce_data_structures.h>

class CorvalinAudioProcessor;
class SharedState;

// Marks the loaded preset as modified ("dirty", shown as " *") when the user really changes
// something of it. Registered on the owners' own tree objects (the active shared state's and the
// parameter tree), not on copies, so it follows them when a state load or a host restore points
// them at new trees. Built anew when the active shared state changes. Message thread.
class DirtyStateListener : private juce::ValueTree::Listener
{
public:
    DirtyStateListener (CorvalinAudioProcessor& processor, SharedState& state);
    ~DirtyStateListener() override;

    // True when a change of that property of that tree is not an edit of the preset: tempo and
    // sync, the window's own look and size, MPE output, accents, the stamps, and the values the
    // processor itself writes while it plays. For a host parameter ("PARAM" child, property
    // "value") the parameter's "id" is what counts.
    bool isExcluded (const juce::ValueTree& tree, const juce::Identifier& property) const;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

    void markDirty();
    bool isEngineWrittenPitch (const juce::ValueTree& parameter) const;

    CorvalinAudioProcessor& processor;
    SharedState& state;
    juce::ValueTree& sharedTree;    // state.state itself
    juce::ValueTree& parameterTree; // processor.parameterState.state itself

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirtyStateListener)
};
