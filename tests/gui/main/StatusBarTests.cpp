/*
 * Checks the main window's status line. Hovering a widget shows its status text, or its nearest
 * ancestor's, with the *...* markers dropped. The bare window shows nothing. A text equal to the
 * one shown is not rebuilt, and a computed text that turns empty keeps the previous one. A
 * disabled play button reports either readiness or the missing selections. Texts of toggles, the
 * play button and the tempo slider follow state changes while the pointer rests. The status timer
 * must cope with a hovered widget being deleted.
 */
#include "MainWindowFixture.h"
#include "gui/panels/PanelTestSupport.h"
#include "music/Identifiers.h"

#include <functional>

namespace
{
using StatusBar = MainWindowTest;

// Treats a hidden status line as empty, so one comparison covers both visibility and text.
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
    // previousButton has no text of its own; the preset selector that contains it supplies it.
    EXPECT_EQ (shownText (m), "Load and manage presets");

    // A point on the window away from any widget with a status text.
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
    // "First *text*" is shown as "First text": the stars only mark emphasis.
    juce::String computedText = "First *text*";
    computed.setStatusMessageProvider ([&computedText] { return computedText; });
    computed.setBounds (300, 400, 40, 20);
    m.addAndMakeVisible (computed);
    editortest::moveTo (computed);
    ASSERT_EQ (shownText (m), "First text");
    computedText.clear();
    // Lets the status timer read the provider again, now that it returns an empty string.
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
    // DAW sync with the host playing disables the play button even though every selection is made.
    shared().setDawSync (true);
    processor.engine.hostPlaying = true;
    ASSERT_TRUE (pumpUntil ([&] { return ! play.isEnabled(); }));
    editortest::moveTo (play);
    EXPECT_EQ (shownText (m), "Ready to play");
    editortest::moveAway (m);

    // With the selections cleared, the hint lists the four missing ones and the grid highlights
    // what is needed.
    clearSelections();
    editortest::moveTo (play);
    EXPECT_EQ (shownText (m), "Please select: Harmony, Length, Swing, Clave");
    EXPECT_TRUE (m.requiredSelectionHintShown);
    EXPECT_TRUE (m.gridContainer.grid.highlightRequiredSelection);

    // Leaving the button drops both the hint and the grid highlight.
    editortest::moveTo (m, juce::Point<float> (5.0f, 300.0f));
    EXPECT_FALSE (m.requiredSelectionHintShown);
    EXPECT_FALSE (m.gridContainer.grid.highlightRequiredSelection);
    EXPECT_TRUE (shownText (m).isEmpty());
}

TEST_F (StatusBar, AToggleUnderThePointerTellsItsNewStateAfterAClickOrAHostChange)
{
    auto& m = main();
    auto& panel = m.containerComponent;
    auto& parameterTree = processor.parameterState.state;
    // The output toggle's upper and lower halves, as the container tests use them.
    const auto upper = juce::Point<float> (39.0f, 10.0f), lower = juce::Point<float> (39.0f, 50.0f);

    const struct
    {
        const char* what;
        juce::Component& widget;
        juce::Point<float> restAt, clickAt;
        const char* before;
        const char* after;
        // Puts the state back from outside the widget, so the text must change under the resting
        // pointer with no further pointer event.
        std::function<void()> undoneElsewhere; // by the host, or a state load for the output
    } cases[] = {
        { "generate", panel.generateButton, { 35.0f, 11.0f }, { 35.0f, 11.0f }, "Generate - continuously generate new notes",
          "Freeze - stop generating new notes, hold current pitches",
          [&] { paneltest::setFromHost (*processor.parameters.generate, 1.0f); } },
        { "mute", panel.muteButton, { 16.0f, 16.0f }, { 16.0f, 16.0f }, "Plugin generates MIDI notes. Click to mute", "Plugin is muted. Click to unmute",
          [&] { paneltest::setFromHost (*processor.parameters.instanceMute, 0.0f); } },
        { "output", panel.outputToggle, upper, lower, "Output a loop based on the selected harmony",
          "Output a melody based on the selected harmony",
          [&] { parameterTree.setProperty (IDs::melodyOutput, false, nullptr); } },
    };

    for (const auto& c : cases)
    {
        // The pointer comes to rest and stays there: only the state changes under it.
        editortest::moveTo (c.widget, c.restAt);
        ASSERT_EQ (shownText (m), juce::String (c.before)) << c.what;
        editortest::click (c.widget, c.clickAt);
        EXPECT_EQ (shownText (m), juce::String (c.after)) << c.what;
        c.undoneElsewhere();
        // Waited for, since a change from outside reaches the status line only on a later message.
        EXPECT_TRUE (pumpUntil ([&] { return shownText (m) == c.before; })) << c.what << ": " << shownText (m);
        editortest::moveAway (m);
    }
}

TEST_F (StatusBar, PlayButtonTextFollowsTheHostUnderThePointer)
{
    auto& m = main();
    auto& play = m.containerComponent.playStopButton;
    auto& engine = processor.engine;
    // True once the processor's mirror in temporaryState has caught up with the engine's
    // hostPlaying flag.
    const auto mirrored = [&] { return (bool) processor.temporaryState.getProperty ("hostPlaying") == engine.hostPlaying.load(); };

    // The host plays, then DAW sync comes on: the host drives and the text says so.
    shared().setDawSync (false);
    engine.hostPlaying = true;
    ASSERT_TRUE (pumpUntil (mirrored));
    shared().setDawSync (true);
    ASSERT_TRUE (pumpUntil ([&] { return ! play.isEnabled(); }));
    // The button's own message carries markers; resting on the disabled button still shows "Ready
    // to play", not this text.
    EXPECT_EQ (play.getStatusMessage(), "Playback controlled by *DAW* - stop DAW to use internal playback");

    // Resting on the disabled button: the hint. The host stops: the button's own text replaces it.
    editortest::moveTo (play);
    ASSERT_EQ (shownText (m), "Ready to play");
    engine.hostPlaying = false;
    ASSERT_TRUE (pumpUntil ([&] { return play.isEnabled(); }));
    // Once the button is enabled again, its own text replaces the hint, without the stars: "Start
    // playback of this instrument".
    EXPECT_TRUE (pumpUntil ([&] { return shownText (m) == "Start playback of this instrument"; })) << shownText (m);
    EXPECT_FALSE (m.requiredSelectionHintShown);
    EXPECT_FALSE (m.gridContainer.grid.highlightRequiredSelection);

    // Coming back later reads the same.
    editortest::moveAway (m);
    editortest::moveTo (play);
    EXPECT_EQ (shownText (m), "Start playback of this instrument");

    // The host starts again under the resting pointer: disabled, the hint comes back.
    engine.hostPlaying = true;
    ASSERT_TRUE (pumpUntil ([&] { return ! play.isEnabled(); }));
    // The host restarting under the resting pointer brings the hint back, with
    // requiredSelectionHintShown set again.
    EXPECT_TRUE (pumpUntil ([&] { return shownText (m) == "Ready to play"; })) << shownText (m);
    EXPECT_TRUE (m.requiredSelectionHintShown);
    engine.hostPlaying = false;
    ASSERT_TRUE (pumpUntil ([&] { return play.isEnabled(); }));
}

TEST_F (StatusBar, TempoTextFollowsSyncWhileThePointerRests)
{
    auto& m = main();
    shared().setDawSync (false);
    editortest::moveTo (m.bpmSlider);
    EXPECT_EQ (shownText (m), "Set the tempo when not synced to DAW");

    shared().setDawSync (true);
    // Sync changes the slider's text while the pointer stays on it, so the new text arrives on a
    // later message.
    EXPECT_TRUE (pumpUntil ([&] { return shownText (m) == "Tempo controlled by DAW (Sync active)"; }));
}

TEST_F (StatusBar, GridTextsAndADeletedHoveredWidget)
{
    auto& m = main();
    // The grid shows its text through this callback, and (false, {}) hides it again.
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

    // Deletes the widget while it is still the hovered source.
    doomed.reset();
    letTimerRun(); // the timer must skip the vanished widget
    // Moving on afterwards shows that the status line still works after the deletion.
    editortest::moveTo (m.tonicSelector);
    EXPECT_EQ (shownText (m), "Select the reference note for transposing all chords");
}
} // namespace
