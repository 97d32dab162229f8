#pragma once

#include "gui/framework/StyleFixture.h"
#include "gui/grid/GridContainerComponent.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "support/EditorTestHarness.h"

#include <gtest/gtest.h>

// The grid tests' musical setting: 16 divisions, clave 332 332, four-pulse swing, the
// three-chord "PENTATONIC 1b" on C, nothing chosen, no marks, the loop output in grid view.
inline void applyGridTestSetting (CorvalinAudioProcessor& processor)
{
    auto& shared = processor.getSharedState();
    shared.setTonic (0);
    shared.setHarmonicTypeId ("pentatonic_1b");
    shared.setDivisions ("16");
    shared.setClave ("(332)x2");
    shared.setSwing ("1111");
    shared.setRhythmicDisplacement (0);
    shared.state.setProperty (IDs::cellStates, "", nullptr);
    auto& state = processor.parameterState.state;
    state.setProperty (IDs::melodyOutput, false, nullptr);
    for (const auto& key : { IDs::accentPattern, IDs::tiePattern, IDs::mutedColumns })
        state.setProperty (key, "0000000000000000", nullptr);
    state.setProperty (IDs::pitchSlidersVisibility, false, nullptr);
}

// That setting with the embedded style loaded, for grid parts built without an editor.
class GridFixture : public ::testing::Test
{
protected:
    GridFixture() { applyGridTestSetting (processor); }

    SharedState& shared() { return processor.getSharedState(); }
    juce::ValueTree& parameterTree() { return processor.parameterState.state; }

    void setPhraseMode (int index)
    {
        auto* parameter = processor.parameterState.getParameter ("phraseMode");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }

    // The grid state the main window would hand over after a change of the shared state.
    GridState stateFromTrees()
    {
        GridState state;
        state.cells = parseCellStates (shared().state.getProperty (IDs::cellStates).toString());
        state.rhythmicDisplacement = shared().getRhythmicDisplacement();
        state.fixedBeginningPosition = parameterTree().getProperty (IDs::fixedBeginningPosition, 0);
        state.fixedEndingPosition = parameterTree().getProperty (IDs::fixedEndingPosition, 0);
        state.mutedColumns = getMutedColumns (processor.parameterState);
        return state;
    }

    LoadedStyle loaded;
    CorvalinAudioProcessor processor;
};

// Counts property writes on a tree and its children.
struct PropertyWriteCounter : juce::ValueTree::Listener
{
    explicit PropertyWriteCounter (juce::ValueTree& treeToWatch) : tree (treeToWatch) { tree.addListener (this); }
    ~PropertyWriteCounter() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        ++total;
        ++perProperty[property.toString()];
    }

    int count (const juce::Identifier& property) const
    {
        const auto found = perProperty.find (property.toString());
        return found == perProperty.end() ? 0 : found->second;
    }

    juce::ValueTree& tree;
    int total = 0;
    std::map<juce::String, int> perProperty;
};
