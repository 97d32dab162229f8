#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

// Calls back when one of a few named properties of a tree changes, and at nothing else: a tree
// that carries fast-changing values (the transport in "TemporaryState") must not wake every
// component that watches one of its slow ones. Message thread only.
class TreePropertyWatch : private juce::ValueTree::Listener
{
public:
    TreePropertyWatch (juce::ValueTree treeToWatch, std::vector<juce::Identifier> properties, std::function<void()> onChange);
    ~TreePropertyWatch() override;

    TreePropertyWatch (const TreePropertyWatch&) = delete;
    TreePropertyWatch& operator= (const TreePropertyWatch&) = delete;

private:
    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override;

    juce::ValueTree tree;
    std::vector<juce::Identifier> watched;
    std::function<void()> callback;
};
