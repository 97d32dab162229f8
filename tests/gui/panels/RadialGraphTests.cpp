#include "support/EditorTestHarness.h"
#include "gui/framework/StyleFixture.h"
#include "gui/panels/RadialGraph.h"

#include <gtest/gtest.h>

namespace
{
// Counts the paints of one component as they really happen on screen.
struct PaintCounter : juce::ImageEffectFilter
{
    void applyEffect (juce::Image& image, juce::Graphics& g, float scale, float alpha) override
    {
        ++paints;
        g.setOpacity (alpha);
        g.drawImage (image, juce::Rectangle<float> ((float) image.getWidth(), (float) image.getHeight()) / scale);
    }
    int paints = 0;
};

class RadialGraphTest : public ::testing::Test
{
protected:
    LoadedStyle loadedStyle;
    RadialGraph graph;

    void showPitchClasses (std::initializer_list<int> pitchClasses)
    {
        for (const auto pc : pitchClasses)
        {
            graph.getCircle (pc).angle = graph.getAngleForPitchClass (pc);
            graph.getCircle (pc).inSet = true;
            graph.getCircle (pc).setVisible (true);
        }
    }
};

TEST_F (RadialGraphTest, GeometryFollowsTheShorterSide)
{
    showPitchClasses ({ 0, 3 });
    graph.setSize (200, 300);

    EXPECT_EQ (graph.getGraphArea(), juce::Rectangle<float> (0.0f, 50.0f, 200.0f, 200.0f));
    EXPECT_FLOAT_EQ (graph.getRingRadius(), 65.0f);
    EXPECT_EQ (graph.getCircle (0).getBounds(), juce::Rectangle<int> (85, 70, 30, 30));
    EXPECT_EQ (graph.getCircle (3).getBounds(), juce::Rectangle<int> (150, 135, 30, 30)); // 3 o'clock

    // Below the labels' margin the ring shrinks to its centre instead of turning inside out.
    graph.setSize (60, 40);
    EXPECT_FLOAT_EQ (graph.getRingRadius(), 0.0f);
    EXPECT_EQ (graph.getCircle (0).getBounds(), juce::Rectangle<int> (15, 5, 30, 30));
}

TEST_F (RadialGraphTest, OctavesShareACircleAndHiddenCirclesStayHidden)
{
    graph.noteOn (61, 0.5f);
    graph.noteOn (73, 0.5f);
    EXPECT_TRUE (graph.getCircle (1).playing);
    EXPECT_FALSE (graph.getCircle (1).isVisible()); // not in the set: tracked, not shown
    EXPECT_TRUE (graph.isPitchClassHighlighted (1));

    graph.noteOff (73);
    EXPECT_FALSE (graph.getCircle (1).playing);
    EXPECT_FLOAT_EQ (graph.getCircle (1).level, 0.0f);
    EXPECT_FALSE (graph.isPitchClassHighlighted (1));

    graph.noteOn (-1, 1.0f); // wraps to B, never outside the array
    EXPECT_TRUE (graph.getCircle (11).playing);

    graph.noteOn (64, 1.0f);
    graph.clearSoundingNotes();
    EXPECT_FALSE (graph.getCircle (4).playing);
    EXPECT_TRUE (graph.getSoundingPitchClasses().empty());
}

TEST_F (RadialGraphTest, OnlyAChangedNoteRepaintsItsCircle)
{
    showPitchClasses ({ 0 });
    graph.setSize (200, 200);
    graph.setVisible (true);
    graph.addToDesktop (0);

    PaintCounter counter;
    auto& circle = graph.getCircle (0);
    circle.setComponentEffect (&counter);
    pumpUntil ([&] { return counter.paints > 0; }, 1000);

    // A repaint can reach the screen in more than one pass on a busy machine (the window's own
    // exposure, a change painted over two frames): every count starts once the window is still.
    const auto settle = [&]
    {
        for (int tries = 0; tries < 20; ++tries)
        {
            counter.paints = 0;
            pumpMessages (100);
            if (counter.paints == 0)
                return;
        }
    };

    const auto paintsAfter = [&] (auto&& change)
    {
        settle();
        counter.paints = 0;
        change();
        pumpUntil ([&] { return counter.paints > 0; }, 300);
        return counter.paints;
    };

    EXPECT_GT (paintsAfter ([&] { graph.noteOn (60, 0.5f); }), 0);
    EXPECT_EQ (paintsAfter ([&] { graph.noteOn (72, 0.5f); }), 0);
    EXPECT_EQ (paintsAfter ([&] { graph.noteOn (60, 0.5005f); }), 0);
    EXPECT_GT (paintsAfter ([&] { graph.noteOn (60, 0.8f); }), 0);

    circle.setComponentEffect (nullptr);
    graph.removeFromDesktop();
}

TEST_F (RadialGraphTest, PlayingCircleShowsAWhiteDotAndAVelocityRing)
{
    showPitchClasses ({ 0 });
    graph.setSize (200, 200);
    auto& circle = graph.getCircle (0);
    circle.colour = juce::Colour (0xff3144a0);

    const auto pictureOf = [&] { return circle.createComponentSnapshot (circle.getLocalBounds(), true, 1.0f); };
    EXPECT_EQ (pictureOf().getPixelAt (15, 15), juce::Colour (0xff3144a0));

    graph.noteOn (60, 1.0f);
    auto playing = pictureOf();
    EXPECT_EQ (playing.getPixelAt (15, 15), juce::Colours::white);
    EXPECT_GT (playing.getPixelAt (15, 1).getAlpha(), 0x40); // ring of 28 px at velocity 1

    circle.showVelocityRing = false;
    EXPECT_EQ (pictureOf().getPixelAt (15, 1).getAlpha(), 0);
}
} // namespace
