#include "PanelTestSupport.h"

#include "gui/panels/ContainerComponent.h"

#include <gtest/gtest.h>

namespace
{
using PanelLayoutTest = OpenEditorTest;
using R = juce::Rectangle<int>;

void setPhraseMode (CorvalinAudioProcessor& processor, MelodyControls& melody, int mode)
{
    paneltest::setFromHost (*processor.parameters.phraseMode, (float) mode);
    pumpUntil ([&] { return melody.getShownPhraseMode() == mode; }); // its parameter attachment follows
}

TEST_F (PanelLayoutTest, ChildrenSitWhereTheStyleMetricsPutThem)
{
    ContainerComponent panel (processor);
    panel.setSize (800, 265);
    auto& loop = panel.corvalinControls;
    auto& melody = panel.melodyControls;

    setPhraseMode (processor, melody, 0);
    const struct { const char* what; juce::Component& component; R expected; } cases[] = {
        // Bottom panel: toggle on the left, Generate, play and mute in the right column, the
        // control panels between, the keyboard ranges under the tab strip.
        { "output toggle", panel.outputToggle, { 2, 20, 78, 60 } },
        { "generate", panel.generateButton, { 730, 20, 70, 22 } },
        { "play", panel.playStopButton, { 730, 59, 70, 34 } },
        { "mute", panel.muteButton, { 768, 105, 32, 32 } },
        { "loop panel", loop, { 80, 0, 650, 160 } },
        { "keyboard range", *panel.accompanimentRange, { 0, 160, 800, 105 } },
        // Loop panel: three knobs and the velocity group, centred in the 500-pixel row.
        { "density group", *loop.densityGroup, { 71, 20, 99, 120 } },
        { "pitch variance group", *loop.pitchVarianceGroup, { 210, 20, 99, 120 } },
        { "rhythmic tension group", *loop.rhythmicTensionGroup, { 349, 20, 99, 120 } },
        { "velocity group", *loop.velocityGroup, { 488, 20, 83, 120 } },
        // Inside the groups: a knob over a 20-pixel label; the 20-pixel slider centred.
        { "density knob", *loop.densitySlider, { 0, 0, 99, 100 } },
        { "density label", loop.densityLabel, { 0, 100, 99, 20 } },
        { "velocity slider", loop.velocitySlider, { 31, 0, 20, 100 } },
        // Melody panel in Solo Mode: the right column ends with the 14-pixel spacing slider.
        { "phrase mode box", melody.phraseModeBox, { 349, 20, 222, 22 } },
        { "phrase length label", melody.phraseLengthLabel, { 349, 54, 222, 20 } },
        { "phrase length slider", melody.phraseLengthSlider, { 349, 74, 222, 20 } },
        { "spacing label", melody.spacingLabel, { 349, 106, 222, 20 } },
        { "spacing slider", melody.spacingSlider, { 349, 126, 222, 14 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.component.getBounds(), c.expected) << c.what;

    setPhraseMode (processor, melody, 3);
    EXPECT_EQ (melody.playPhraseNowButton.getBounds(), R (349, 112, 172, 22)) << "ends where the text boxes begin";
}

TEST_F (PanelLayoutTest, PanelsSmallerThanTheirMarginsGiveNoNegativeSizes)
{
    ContainerComponent panel (processor);

    for (const auto size : { R (0, 0, 0, 0), R (0, 0, 5, 5), R (0, 0, 100, 40), R (0, 0, 800, 150) })
    {
        panel.setSize (size.getWidth(), size.getHeight());
        panel.corvalinControls.setSize (size.getWidth(), size.getHeight()); // also on their own
        panel.melodyControls.setSize (size.getWidth(), size.getHeight());
        panel.accompanimentRange->setSize (size.getWidth(), size.getHeight());
        EXPECT_TRUE (paneltest::noNegativeSizes (panel)) << size.toString();
    }

    // Shorter than the tab strip: the keyboard ranges get no height, the right column is clipped.
    panel.setSize (800, 120);
    EXPECT_EQ (panel.accompanimentRange->getHeight(), 0);
    EXPECT_EQ (panel.muteButton.getBounds(), R (768, 105, 32, 15));
}
} // namespace
