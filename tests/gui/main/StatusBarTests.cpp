#include "MainWindowFixture.h"

namespace
{
using StatusBar = MainWindowTest;

juce::String shownText (const MainComponent& m)
{
    return m.getStatusLine().isVisible() ? m.getStatusLine().getText() : juce::String();
}

TEST_F (StatusBar, EnteringAndLeavingAWidgetShowsAndHidesItsText)
{
    auto& m = main();
    EXPECT_TRUE (shownText (m).isEmpty());

    editortest::moveTo (m.tonicSelector);
    EXPECT_EQ (shownText (m), "Select the reference note for transposing all chords");

    // Inside a child of a source: the ancestor's text.
    editortest::moveTo (m.presetSelector.previousButton);
    EXPECT_EQ (shownText (m), "Load and manage presets");

    editortest::moveTo (m, juce::Point<float> (5.0f, 300.0f)); // the bare window: no source
    EXPECT_TRUE (shownText (m).isEmpty());
}

TEST_F (StatusBar, SameTextIsNotRebuiltAndAnEmptyTextKeepsThePreviousOne)
{
    auto& m = main();
    editortest::moveTo (m.presetSelector.previousButton);
    ASSERT_EQ (shownText (m), "Load and manage presets");

    // Mark the label: a rebuild would replace the attributed text.
    auto& label = const_cast<AttributedLabel&> (m.getStatusLine());
    label.attributedText.append ("#");
    editortest::moveTo (m.presetSelector.comboBox); // its own source, the same text
    EXPECT_TRUE (label.attributedText.getText().endsWith ("#")) << label.attributedText.getText();

    // A computed text that turns empty while the pointer rests leaves the previous one shown.
    StatusMessageWrapper<juce::TextButton> computed ("Computed");
    juce::String computedText = "First *text*";
    computed.setStatusMessageProvider ([&computedText] { return computedText; });
    computed.setBounds (300, 400, 40, 20);
    m.addAndMakeVisible (computed);
    editortest::moveTo (computed);
    ASSERT_EQ (shownText (m), "First text");
    computedText.clear();
    letTimerRun();
    EXPECT_EQ (shownText (m), "First text");
    m.removeChildComponent (&computed);
}

TEST_F (StatusBar, DisabledPlayButtonSaysReadyOrNamesWhatIsMissing)
{
    auto& m = main();
    auto& play = m.containerComponent.playStopButton;

    // Everything chosen, but the host drives playback: disabled, nothing missing.
    ASSERT_TRUE (shared().isComplete());
    shared().setDawSync (true);
    processor.engine.hostPlaying = true;
    ASSERT_TRUE (editortest::pumpUntil ([&] { return ! play.isEnabled(); }));
    editortest::moveTo (play);
    EXPECT_EQ (shownText (m), "Ready to play");
    editortest::moveAway (m);

    clearSelections();
    editortest::moveTo (play);
    EXPECT_EQ (shownText (m), "Please select: Harmony, Length, Swing, Clave");
    EXPECT_TRUE (m.requiredSelectionHintShown);
    EXPECT_TRUE (m.gridContainer.grid.highlightRequiredSelection);

    editortest::moveTo (m, juce::Point<float> (5.0f, 300.0f));
    EXPECT_FALSE (m.requiredSelectionHintShown);
    EXPECT_FALSE (m.gridContainer.grid.highlightRequiredSelection);
    EXPECT_TRUE (shownText (m).isEmpty());
}

TEST_F (StatusBar, TempoTextFollowsSyncWhileThePointerRests)
{
    auto& m = main();
    shared().setDawSync (false);
    editortest::moveTo (m.bpmSlider);
    EXPECT_EQ (shownText (m), "Set the tempo when not synced to DAW");

    shared().setDawSync (true);
    EXPECT_TRUE (editortest::pumpUntil ([&] { return shownText (m) == "Tempo controlled by DAW (Sync active)"; }));
}

TEST_F (StatusBar, GridTextsAndADeletedHoveredWidget)
{
    auto& m = main();
    m.gridContainer.onStatusMessage (true, "Click grid to set phrase *beginning* marker");
    EXPECT_EQ (shownText (m), "Click grid to set phrase beginning marker");
    m.gridContainer.onStatusMessage (false, {});
    EXPECT_TRUE (shownText (m).isEmpty());

    auto doomed = std::make_unique<StatusMessageWrapper<juce::TextButton>> ("Doomed");
    doomed->setStatusMessage ("Short-lived");
    doomed->setBounds (300, 400, 40, 20);
    m.addAndMakeVisible (*doomed);
    editortest::moveTo (*doomed);
    ASSERT_EQ (shownText (m), "Short-lived");

    doomed.reset();
    letTimerRun(); // the timer must skip the vanished widget
    editortest::moveTo (m.tonicSelector);
    EXPECT_EQ (shownText (m), "Select the reference note for transposing all chords");
}
} // namespace
