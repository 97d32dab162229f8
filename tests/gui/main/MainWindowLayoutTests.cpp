/*
 * Checks where the main window places its children: every placed child against a fixed table at
 * 800x640, then a 500-wide window and a dialog overlay after a resize. Both tests use the
 * fixture's open editor and read bounds straight after layout.
 */
#include "MainWindowFixture.h"

namespace
{
using MainWindowLayout = MainWindowTest;

TEST_F (MainWindowLayout, EveryChildAt800x640)
{
    auto& m = main();
    ASSERT_EQ (m.getLocalBounds(), juce::Rectangle<int> (0, 0, 800, 640));

    // Each pair is a child and its expected bounds in the main window's own coordinates; the
    // graph, clave and swing selectors come from pointers that may be null.
    const std::pair<const juce::Component*, juce::Rectangle<int>> cases[] = {
        { &m.logoButton, { 15, 15, 185, 76 } },
        { &m.presetSelector, { 220, 15, 270, 22 } },
        { &m.savePresetButton, { 510, 15, 55, 22 } },
        { &m.deletePresetButton, { 574, 15, 60, 22 } },
        { &m.settingsButton, { 755, 15, 30, 22 } },
        { m.scaleRadialGraph.get(), { 625, 20, 150, 150 } },
        { &m.tonicLabel, { 220, 49, 80, 14 } },            { &m.tonicSelector, { 220, 71, 80, 22 } },
        { &m.harmonyLabel, { 320, 49, 170, 14 } },         { &m.harmonySelector, { 320, 71, 170, 22 } },
        { &m.tuningLabel, { 510, 49, 110, 14 } },          { &m.tuningButton, { 510, 71, 110, 22 } },
        { &m.bpmLabel, { 15, 105, 50, 14 } },              { &m.bpmSlider, { 15, 127, 50, 22 } },
        { &m.bpmMultipleLabel, { 75, 105, 60, 14 } },      { &m.tempoMultiplierSelector, { 75, 127, 60, 22 } },
        { &m.syncLabel, { 145, 105, 40, 14 } },            { &m.dawSyncButton, { 155, 127, 30, 22 } },
        { &m.divisionsLabel, { 220, 105, 80, 14 } },       { &m.divisionsSelector, { 220, 127, 80, 22 } },
        { &m.claveLabel, { 320, 105, 170, 14 } },          { m.claveSelector.get(), { 320, 127, 170, 22 } },
        { &m.swingLabel, { 510, 105, 110, 14 } },          { m.swingSelector.get(), { 510, 127, 110, 22 } },
        { &m.gridContainer, { 15, 161, 770, 200 } },
        { &m.containerComponent, { 15, 361, 770, 254 } },
        { &m.statusLabel, { 11, 617, 653, 21 } },
        { &m.syncOffLabel, { 674, 617, 110, 21 } },
    };

    for (const auto& [child, bounds] : cases)
    {
        ASSERT_NE (child, nullptr);
        // Name and component ID tell which table row failed.
        EXPECT_EQ (child->getBounds(), bounds) << child->getName() << " / " << child->getComponentID();
        // A direct parent check keeps the table's coordinates meaningful, since getBounds is
        // relative to the parent.
        EXPECT_EQ (child->getParentComponent(), &m) << child->getName();
    }

    // The scale label is not in the table: it stays hidden at this size.
    EXPECT_FALSE (m.scaleLabel.isVisible());
    EXPECT_EQ (m.divisionsLabel.getText(), "Length");
}

TEST_F (MainWindowLayout, NarrowWindowShrinksColumnsFromTheRightAndKeepsLogoAndGraph)
{
    auto& m = main();
    // setBounds runs the layout synchronously, so the checks need no message pumping.
    m.setBounds (0, 0, 500, 640);

    EXPECT_EQ (m.logoButton.getBounds(), juce::Rectangle<int> (15, 15, 185, 76));
    // The graph keeps its 150 width 25 in from the right edge: 500 - 25 - 150 = 325, as 625 at
    // 800.
    EXPECT_EQ (m.scaleRadialGraph->getBounds(), juce::Rectangle<int> (325, 20, 150, 150));
    EXPECT_EQ (m.settingsButton.getBounds(), juce::Rectangle<int> (455, 15, 30, 22));
    EXPECT_EQ (m.tonicSelector.getBounds(), juce::Rectangle<int> (220, 71, 80, 22));
    // Harmony keeps only the 5 pixels from 320 up to the graph's 325; the tuning column gets none.
    EXPECT_EQ (m.harmonySelector.getBounds(), juce::Rectangle<int> (320, 71, 5, 22));
    EXPECT_EQ (m.tuningButton.getWidth(), 0);
    EXPECT_EQ (m.gridContainer.getBounds(), juce::Rectangle<int> (15, 161, 470, 200));

    // The overlay of a dialog follows a resize.
    m.showSettingsDialog();
    // Resizing while the settings dialog is open must stretch its overlay to the full new bounds.
    m.setBounds (0, 0, 800, 640);
    ASSERT_NE (m.getOverlay(), nullptr);
    EXPECT_EQ (m.getOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 800, 640));
}
} // namespace
