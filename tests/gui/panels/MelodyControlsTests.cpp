/*
 * Tests the melody panel: the controls each phrase mode shows, and how picking Direct Mode in the
 * combo box drives the Generate parameter. It also checks that host changes from another thread
 * reach the panel only through the message loop. Further tests cover the play-phrase-now button's
 * tie to engine playback and the phrase length text and typed input. The fixture sizes one panel,
 * and setModeFromHost sets the phrase mode as a host would, then waits until the panel shows it.
 * ParameterRecorder captures begin, value and end events, which is how the host sees a change.
 */
#include "PanelTestSupport.h"

#include "gui/panels/MelodyControls.h"
#include "support/MelodyTestAccess.h"
#include "support/SliderTextBox.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using paneltest::ParameterRecorder;
using paneltest::valueOf;

class MelodyControlsTest : public OpenEditorTest
{
protected:
    MelodyControlsTest() { panel.setSize (650, 160); }

    void setModeFromHost (int mode)
    {
        paneltest::setFromHost (phraseMode, (float) mode);
        // Waits for the panel, since the mode reaches it through the message loop.
        ASSERT_TRUE (pumpUntil ([&] { return panel.getShownPhraseMode() == mode; }));
    }

    juce::RangedAudioParameter& phraseMode = *processor.parameters.phraseMode;
    juce::RangedAudioParameter& generate = *processor.parameters.generate;
    MelodyControls panel { processor };
};

TEST_F (MelodyControlsTest, EachPhraseModeShowsItsOwnControls)
{
    // Mode 0 shows the spacing controls and mode 3 the play button. Returning to 0 at the end
    // checks that they come back.
    const struct { int mode; bool spacing, trigger; } cases[] = {
        { 0, true, false }, { 1, false, false }, { 2, false, false }, { 3, false, true }, { 0, true, false },
    };
    for (const auto& c : cases)
    {
        setModeFromHost (c.mode);
        EXPECT_EQ (panel.spacingSlider.isVisible(), c.spacing) << c.mode;
        EXPECT_EQ (panel.spacingLabel.isVisible(), c.spacing) << c.mode;
        EXPECT_EQ (panel.playPhraseNowButton.isVisible(), c.trigger) << c.mode;
        // The combo box index equals the mode number.
        EXPECT_EQ (panel.phraseModeBox.getSelectedItemIndex(), c.mode);
    }
}

TEST_F (MelodyControlsTest, OnlyTheUsersPickOfDirectModeTurnsGenerateOn)
{
    // Automated or loaded, Direct Mode keeps a frozen melody frozen.
    paneltest::setFromHost (generate, 0.0f);
    // A mode change made by the host must not turn Generate on, even after the loop has run for a
    // while.
    setModeFromHost (3);
    pumpMessages (50);
    EXPECT_LT (valueOf (generate), 0.5f);

    // The user's pick does, as a gesture the host records; other picks leave Generate alone.
    setModeFromHost (0);
    // Recorders are made after the switch back to 0, so they catch only the user's pick.
    ParameterRecorder generateEvents (generate), modeEvents (phraseMode);
    panel.phraseModeBox.setSelectedItemIndex (3); // as the pop-up menu does
    ASSERT_TRUE (pumpUntil ([&] { return valueOf (phraseMode) == 3.0f; }));
    // Generate is set to 1 inside its own begin and end, just as the mode is.
    EXPECT_EQ (generateEvents.events, (std::vector<juce::String> { "begin", "1", "end" }));
    EXPECT_EQ (modeEvents.events, (std::vector<juce::String> { "begin", "3", "end" }));
    EXPECT_TRUE (panel.playPhraseNowButton.isVisible());

    paneltest::setFromHost (generate, 0.0f);
    // Picking mode 1 leaves a Generate value of 0 untouched.
    panel.phraseModeBox.setSelectedItemIndex (1);
    ASSERT_TRUE (pumpUntil ([&] { return valueOf (phraseMode) == 1.0f; }));
    EXPECT_LT (valueOf (generate), 0.5f);
}

TEST_F (MelodyControlsTest, APhraseModeFromAnotherThreadChangesNothingUntilTheMessageLoopRuns)
{
    setModeFromHost (0);
    std::thread automation ([this] { paneltest::setFromHost (phraseMode, 3.0f); });
    automation.join();

    // Until the loop runs, the panel still shows mode 0 with its spacing slider and no play
    // button.
    EXPECT_EQ (panel.getShownPhraseMode(), 0);
    EXPECT_FALSE (panel.playPhraseNowButton.isVisible());
    EXPECT_TRUE (panel.spacingSlider.isVisible());

    EXPECT_TRUE (pumpUntil ([&] { return panel.playPhraseNowButton.isVisible(); }));
    EXPECT_FALSE (panel.spacingSlider.isVisible());
}

TEST_F (MelodyControlsTest, PlayPhraseNowIsEnabledAndAsksForAPhraseOnlyWhilePlaying)
{
    auto& engine = processor.engine;
    // Gives the test a view of whether the engine holds a play-phrase-now request.
    MelodyTestAccess access (engine);
    setModeFromHost (3);

    pumpMessages (50);
    // Enabled only while the engine plays, so it starts disabled.
    EXPECT_FALSE (panel.playPhraseNowButton.isEnabled()) << "stopped";

    processor.setRateAndBufferSizeDetails (48000.0, 256);
    // Prepared so that processBlock can run a block below.
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    const auto playBlock = [&] { processor.processBlock (audio, midi); midi.clear(); };

    {
        // Playback is started under the engine mutex.
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.startPlayback();
    }
    // The panel enables the button only after it sees playback through the message loop.
    ASSERT_TRUE (pumpUntil ([&] { return panel.playPhraseNowButton.isEnabled(); }));

    // The engine takes the phrase mode at its next block.
    engine.updateParameterCache();
    playBlock();
    editortest::click (panel.playPhraseNowButton);
    EXPECT_TRUE (access.playPhraseNowRequested());

    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.stopPlayback();
        // Clears the request from the earlier click, so the check below sees only the new one.
        engine.playPhraseNowRequested = false;
    }
    EXPECT_TRUE (pumpUntil ([&] { return ! panel.playPhraseNowButton.isEnabled(); }));
    editortest::click (panel.playPhraseNowButton);
    EXPECT_FALSE (access.playPhraseNowRequested()) << "stopped, a click asks for nothing";
    processor.releaseResources();
}

TEST_F (MelodyControlsTest, PhraseLengthTextAndAccessibleNames)
{
    // Equal values read as one number, and different ones as low-high with no spaces.
    const struct { float low, high; const char* text; } cases[] = { { 3, 3, "3" }, { 2, 5, "2-5" } };
    for (const auto& c : cases)
    {
        // The low value goes to 1 first so that the new high is never below it; the low is then
        // set last.
        paneltest::setFromHost (*processor.parameters.wordsPerPhraseMin, 1.0f);
        paneltest::setFromHost (*processor.parameters.wordsPerPhraseMax, c.high);
        paneltest::setFromHost (*processor.parameters.wordsPerPhraseMin, c.low);
        ASSERT_TRUE (pumpUntil ([&] { return panel.phraseLengthSlider.getMinValue() == c.low; }));
        EXPECT_EQ (panel.phraseLengthSlider.getTextFromValue (0.0), c.text);
    }

    // Both text boxes come from the panel's look, whatever order the panel built them in.
    auto* spacingBox = textBoxOf (panel.spacingSlider);
    auto* phraseLengthBox = textBoxOf (panel.phraseLengthSlider);
    ASSERT_NE (spacingBox, nullptr);
    ASSERT_NE (phraseLengthBox, nullptr);
    // Both boxes must share one font.
    EXPECT_EQ (spacingBox->getFont(), phraseLengthBox->getFont());

    EXPECT_EQ (panel.phraseLengthAccessibility->minThumb.getTitle(), "Phrase Length Minimum");
    EXPECT_EQ (panel.phraseLengthAccessibility->maxThumb.getTitle(), "Phrase Length Maximum");
    EXPECT_EQ (panel.developmentGroup->getTitle(), "Development");
    EXPECT_EQ (panel.developmentGroup->getDescription(), "Control group containing Development slider and label");
}

TEST_F (MelodyControlsTest, TypingIntoThePhraseLengthBoxSetsTheThumbsOrRestoresTheText)
{
    auto& low = *processor.parameters.wordsPerPhraseMin;
    auto& high = *processor.parameters.wordsPerPhraseMax;
    auto& slider = panel.phraseLengthSlider;
    // Lays the panel out so that the slider's text box exists and can be clicked.
    panel.resized();
    auto* box = textBoxOf (slider);
    ASSERT_NE (box, nullptr);

    // Typed as a user does: a click opens the box with its text selected, Return commits.
    const struct { const char* typed; float low, high; const char* shown; } cases[] = {
        { "4", 4, 4, "4" },     { "2-5", 2, 5, "2-5" },   { " 3 - 6 ", 3, 6, "3-6" },
        { "7-2", 2, 7, "2-7" }, { "0-12", 1, 8, "1-8" },  { "abc", 1, 8, "1-8" },
        { "2-", 1, 8, "1-8" },  { "1.5", 1, 8, "1-8" },   { "-3", 1, 8, "1-8" },
        { "2-3-4", 1, 8, "1-8" }, { "5", 5, 5, "5" },     { "", 5, 5, "5" },
    };
    for (const auto& c : cases)
    {
        ParameterRecorder lowEvents (low), highEvents (high);
        editortest::click (*box);
        ASSERT_TRUE (box->isBeingEdited()) << c.typed;
        editortest::typeText (*box, c.typed);
        // Typing nothing would leave the selected text in place, so backspace clears it.
        if (juce::String (c.typed).isEmpty())
            editortest::pressKey (*box, juce::KeyPress (juce::KeyPress::backspaceKey));
        editortest::pressKey (*box, juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return ! box->isBeingEdited(); })) << c.typed; // Return arrives posted

        EXPECT_EQ (valueOf (low), c.low) << c.typed;
        EXPECT_EQ (valueOf (high), c.high) << c.typed;
        EXPECT_EQ (slider.getMinValue(), c.low) << c.typed;
        EXPECT_EQ (slider.getMaxValue(), c.high) << c.typed;
        EXPECT_EQ (box->getText(), juce::String (c.shown)) << c.typed;
        // Each parameter change must come inside a begin and an end, with none left open.
        EXPECT_TRUE (lowEvents.onlyCompleteGestures() && highEvents.onlyCompleteGestures()) << c.typed;
    }
}
} // namespace
