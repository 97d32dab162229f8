/*
 * Checks that ScaleRadialGraph, built on a processor, shows the pitch classes of the current
 * harmony around the tonic and places them by the tuning. It also checks that the graph colours
 * the chord of a hovered grid row, follows the state after instance sync is switched off, and
 * lights circles for notes on the output keyboard state. Each test sets tonic and harmonic type
 * before build(), because the graph is made from the state as it is then. Later changes reach it
 * only after settle() lets the message loop run.
 */
#include "support/EditorTestHarness.h"
#include "gui/framework/StyleFixture.h"
#include "gui/panels/ScaleRadialGraph.h"
#include "music/Identifiers.h"
#include "music/TuningPresets.h"
#include "processor/HarmonyPresetWriter.h"
#include "processor/SharedState.h"

#include <gtest/gtest.h>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// The colour of any circle outside a highlighted chord; the tests compare circle colours against
// it.
const juce::Colour plain { ScaleRadialGraph::plainCircleColour };

class ScaleRadialGraphTest : public ::testing::Test
{
protected:
    LoadedStyle loadedStyle;
    CorvalinAudioProcessor processor;
    // Held by pointer so build() can create the graph after a test has prepared the shared state.
    std::unique_ptr<ScaleRadialGraph> graph;

    SharedState& shared() { return processor.getSharedState(); }

    void build()
    {
        graph = std::make_unique<ScaleRadialGraph> (processor);
        graph->setSize (150, 150);
    }

    // Lets queued messages run, so state changes that reach the graph asynchronously have been
    // applied before a check.
    void settle() { pumpMessages (20); }

    // A circle exists for each of the twelve pitch classes, so only the visible ones count as
    // shown.
    std::set<int> shownPitchClasses() const
    {
        std::set<int> shown;
        for (int pc = 0; pc < 12; ++pc)
            if (graph->getCircle (pc).isVisible())
                shown.insert (pc);
        return shown;
    }

    // The hovered row lives in the processor's temporary state; -1 stands for no row, as the test
    // below uses it.
    void hoverRow (int row) { processor.temporaryState.setProperty (IDs::hoveredRow, row, nullptr); }
};

TEST_F (ScaleRadialGraphTest, ScaleAroundTheTonicWithTunedAngles)
{
    // Chords are intervals above the tonic. With tonic 2, {2, 7, 11} lands on 4, 9 and 1 (13
    // wraps), and {0, 4, 7} lands on 2, 6 and 9, so the union is {1, 2, 4, 6, 9}.
    ASSERT_TRUE (HarmonyPresetWriter::save ("Two Chords", "custom_77", { { 2, 7, 11 }, { 0, 4, 7 } }).wasOk());
    shared().setTonic (2);
    shared().setHarmonicTypeId ("custom_77");
    // With tuning off the circles sit at equal steps of 30 degrees.
    shared().setTuningEnabled (false);
    build();

    EXPECT_EQ (shownPitchClasses(), (std::set<int> { 1, 2, 4, 6, 9 }));
    // E is two semitones above the tonic D: 2 × 30 degrees, which is pi / 3 past the top.
    EXPECT_NEAR (graph->getCircle (2).angle, -pi / 2.0f, 1.0e-5f);          // the tonic at 12 o'clock
    EXPECT_NEAR (graph->getCircle (4).angle, -pi / 2.0f + pi / 3.0f, 1.0e-5f); // E, 60 degrees on
    EXPECT_EQ (graph->getCircle (6).label, "F#");
    EXPECT_EQ (graph->getCircle (6).colour, plain);

    // Enabled tuning without a known preset keeps equal steps; a known one moves the circles.
    for (const auto* name : { "", "No Such Tuning" })
    {
        shared().setTuningEnabled (true);
        shared().setTuningPreset (name);
        settle();
        EXPECT_NEAR (graph->getCircle (4).angle, -pi / 2.0f + pi / 3.0f, 1.0e-5f) << name;
    }

    const auto& tuning = getTuningPresets().front();
    shared().setTuningPreset (tuning.name);
    settle();
    // The angle comes from the cents of the step two semitones above the tonic, taken as a
    // fraction of the 1200-cent octave and measured from the top.
    EXPECT_NEAR (graph->getCircle (4).angle, (float) (tuning.cents[2] / 1200.0) * 2.0f * pi - pi / 2.0f, 1.0e-5f);
}

TEST_F (ScaleRadialGraphTest, HoveredRowColoursItsChordUntilTheGridIsLeft)
{
    shared().setTonic (0);
    shared().setHarmonicTypeId ("overtone_1"); // {0, 7}, {4, 10}, {2}
    build();
    const auto firstBright = loadedStyle.gridColours->getColour (0, IDs::bright);

    // Row 0 shows {2}, so only circle 2 takes row 0's bright colour and only that circle is
    // highlighted.
    hoverRow (0); // the top row shows the last chord
    EXPECT_EQ (graph->getCircle (2).colour, firstBright);
    EXPECT_EQ (graph->getCircle (0).colour, plain);
    EXPECT_TRUE (graph->isPitchClassHighlighted (2));

    // A rebuild keeps the highlight on the same pitch classes.
    shared().setTuningEnabled (! shared().getTuningEnabled());
    settle();
    EXPECT_EQ (graph->getCircle (2).colour, firstBright);

    hoverRow (-1);
    for (const auto pc : shownPitchClasses())
        EXPECT_EQ (graph->getCircle (pc).colour, plain) << pc;

    // A custom harmony, or none, leaves the previous highlight in place.
    hoverRow (1);
    const auto secondBright = loadedStyle.gridColours->getColour (1, IDs::bright);
    EXPECT_EQ (graph->getCircle (4).colour, secondBright);
    ASSERT_TRUE (HarmonyPresetWriter::save ("Mine", "custom_5", { { 4, 10 }, { 0, 7 } }).wasOk());
    shared().setHarmonicTypeId ("custom_5");
    settle();
    // Under the custom harmony, hovering row 0 changes nothing, so circle 4 keeps row 1's colour.
    hoverRow (0);
    EXPECT_EQ (graph->getCircle (4).colour, secondBright);
}

TEST_F (ScaleRadialGraphTest, FollowsThePrivateStateAfterASyncSwitch)
{
    shared().setTonic (0);
    shared().setHarmonicTypeId ("overtone_2"); // {0, 4, 7}, {2, 6, 9}
    build();
    EXPECT_EQ (shownPitchClasses(), (std::set<int> { 0, 2, 4, 6, 7, 9 }));

    // With sync off, the tonic set afterwards still reaches the graph. The overtone_2 set {0, 2,
    // 4, 6, 7, 9} moves up by one to {1, 3, 5, 7, 8, 10}.
    processor.setInstanceSyncEnabled (false);
    shared().setTonic (1);
    settle();
    EXPECT_EQ (shownPitchClasses(), (std::set<int> { 1, 3, 5, 7, 8, 10 }));
    EXPECT_NEAR (graph->getCircle (1).angle, -pi / 2.0f, 1.0e-5f);
}

TEST_F (ScaleRadialGraphTest, PlayedNotesLightCirclesUnlessSuspended)
{
    shared().setTonic (0);
    shared().setHarmonicTypeId ("overtone_2");
    build();

    // Note 64 is pitch class 4 (64 mod 12); the graph hears it through the processor's output
    // keyboard state.
    processor.outputKeyboardState.noteOn (1, 64, 0.5f);
    EXPECT_TRUE (graph->getCircle (4).playing);

    // While suspended the graph ignores new notes; clearSoundingNotes also drops the E still held
    // from before.
    graph->notesSuspended = true;
    graph->clearSoundingNotes();
    processor.outputKeyboardState.noteOn (1, 67, 0.5f);
    EXPECT_FALSE (graph->getCircle (7).playing);

    graph->notesSuspended = false;
    processor.outputKeyboardState.noteOn (1, 69, 0.5f);
    EXPECT_TRUE (graph->getCircle (9).playing);
    // A note-off clears the circle again.
    processor.outputKeyboardState.noteOff (1, 69, 0.0f);
    EXPECT_FALSE (graph->getCircle (9).playing);
}
} // namespace
