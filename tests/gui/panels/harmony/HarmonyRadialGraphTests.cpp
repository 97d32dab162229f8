/*
 * Tests the harmony radial graph on its own, in a 300 by 200 window put on the desktop so that
 * clicks go through the real peer. The fixture records every pitch class the graph reports as
 * clicked. The tests check circle labels counted from the tonic, how far from a circle a click
 * still reaches it, and circles lit by notes from a keyboard state the graph listens to.
 */
#include "support/EditorTestHarness.h"
#include "gui/framework/StyleFixture.h"
#include "gui/panels/harmony/HarmonyRadialGraph.h"

#include <gtest/gtest.h>

namespace
{
class HarmonyRadialGraphTest : public ::testing::Test
{
protected:
    LoadedStyle loadedStyle;
    juce::Component window;
    HarmonyRadialGraph graph;
    std::vector<int> clicked;

    HarmonyRadialGraphTest()
    {
        window.setBounds (0, 0, 300, 200);
        graph.setBounds (20, 10, 264, 150);
        window.addAndMakeVisible (graph);
        window.setVisible (true);
        window.addToDesktop (0);
        graph.onPitchClassClicked = [this] (int index) { clicked.push_back (index); };
        // Lays out the circles once the graph has its size, before any test reads their bounds.
        graph.updateCircles();
    }

    ~HarmonyRadialGraphTest() override { window.removeFromDesktop(); }

    juce::Point<int> centreOf (int index) const
    {
        const auto& circle = graph.getCircle (index);
        // The centre is in the graph's coordinates, which is where editortest::click takes its
        // position.
        return { circle.getX() + circle.getWidth() / 2, circle.getY() + circle.getHeight() / 2 };
    }
};

TEST_F (HarmonyRadialGraphTest, NamedFromTheTonic)
{
    graph.tonic = 4;
    graph.updateCircles();
    EXPECT_EQ (graph.getCircle (0).label, "E");
    // Circle i is i semitones above the tonic: with tonic E (4), circle 3 is G.
    EXPECT_EQ (graph.getCircle (3).label, "G"); // 3 o'clock
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_TRUE (graph.getCircle (i).isVisible());
        EXPECT_FALSE (graph.getCircle (i).showVelocityRing);
        EXPECT_EQ (graph.getCircle (i).colour, juce::Colour (HarmonyRadialGraph::plainCircleColour));
    }
}

TEST_F (HarmonyRadialGraphTest, ClickWithinEighteenPixelsToggles)
{
    // The circle at 12 o'clock has no neighbour within reach straight above it.
    editortest::click (graph, (centreOf (0) + juce::Point<int> (0, -18)).toFloat());
    editortest::click (graph, (centreOf (0) + juce::Point<int> (0, -19)).toFloat());
    // A click 18 pixels away toggles and one 19 pixels away does nothing, so only one index is
    // recorded.
    EXPECT_EQ (clicked, (std::vector<int> { 0 }));

    // Between two neighbours the lower index wins.
    clicked.clear();
    editortest::click (graph, ((centreOf (1) + centreOf (2)) / 2).toFloat());
    EXPECT_EQ (clicked, (std::vector<int> { 1 }));
}

TEST_F (HarmonyRadialGraphTest, MidiNotesLightTheCircleOfTheirName)
{
    juce::MidiKeyboardState input;
    graph.tonic = 2;
    graph.updateCircles();

    input.noteOn (1, 64, 0.7f); // not listening yet
    // Note 64 is E, two semitones above D, so circle 2 would light if the graph were listening.
    EXPECT_FALSE (graph.getCircle (2).playing);

    graph.setListenedState (&input);
    input.noteOn (1, 66, 0.7f); // F#: four semitones above D
    EXPECT_TRUE (graph.getCircle (4).playing);
    EXPECT_TRUE (graph.isPitchClassHighlighted (4));

    // Switching off while notes sound leaves them lit.
    graph.setListenedState (nullptr);
    input.noteOff (1, 66, 0.0f);
    // Once detached, the graph misses the note-off, so circle 4 stays lit.
    EXPECT_TRUE (graph.getCircle (4).playing);
}
} // namespace
