/*
 * Checks the bottom panel, ContainerComponent, on its own and inside the editor. The output
 * toggle's upper half selects the loop and the lower half the melody, each with its own controls.
 * Switching output while Generate is off turns it on as a recorded host gesture. The Generate
 * button sends begin, value and end to the host and also follows host changes. Play and stop drive
 * the engine, set manualStart unless the host plays under DAW sync, and a click never reverses
 * what the pill shows. Further tests cover the mute button's hover shading, the panel following
 * whichever shared state is in use, and the phrase-mode menu opening inside the main window.
 */
#include "PanelTestSupport.h"

#include "gui/main/MainComponent.h"
#include "gui/panels/ContainerComponent.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
using paneltest::ParameterRecorder;
using paneltest::valueOf;

bool melodyOutput (CorvalinAudioProcessor& processor)
{
    // A tree without the property counts as loop output.
    return (bool) processor.parameterState.state.getProperty (IDs::melodyOutput, false);
}

// A melody-output instance saved frozen, as a host restores it.
juce::MemoryBlock frozenMelodyProject()
{
    // A separate processor: its saved block is the project restored by the test below.
    CorvalinAudioProcessor saved;
    saved.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    paneltest::setFromHost (*saved.parameters.generate, 0.0f);
    juce::MemoryBlock block;
    saved.getStateInformation (block);
    return block;
}

class ContainerTest : public OpenEditorTest
{
protected:
    ContainerTest()
    {
        // Sized so the children are laid out and the fixed click points below land on them.
        panel.setSize (800, 265);
        pumpMessages (10); // the panel's first refresh
    }

    void pumpRefresh() { pumpMessages (20); }

    juce::RangedAudioParameter& generate = *processor.parameters.generate;
    ContainerComponent panel { processor };
};

TEST_F (ContainerTest, TheUpperHalfPlaysTheLoopTheLowerTheMelodyAndTheUsersSwitchUnfreezes)
{
    const auto upper = juce::Point<float> (39.0f, 10.0f), lower = juce::Point<float> (39.0f, 50.0f);
    // Records the parameter's gesture begins, values and ends as strings, in order.
    ParameterRecorder generateEvents (generate);

    // Loop output is already selected, so the upper half must change nothing.
    editortest::click (panel.outputToggle, upper);
    EXPECT_FALSE (melodyOutput (processor));
    EXPECT_TRUE (generateEvents.events.empty()) << "clicking the side already chosen changes nothing";

    editortest::click (panel.outputToggle, lower);
    EXPECT_TRUE (melodyOutput (processor));
    // Visibility follows the panel's refresh, not the click itself.
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.corvalinControls.isVisible(); }));
    EXPECT_TRUE (panel.melodyControls.isVisible());
    EXPECT_TRUE (panel.melodyRange->isVisible());
    EXPECT_FALSE (panel.accompanimentRange->isVisible());
    EXPECT_TRUE (generateEvents.events.empty()) << "Generate was on already";

    // Frozen, the user's own switch starts generating again, as a gesture the host records.
    paneltest::setFromHost (generate, 0.0f);
    generateEvents.clear();
    editortest::click (panel.outputToggle, upper);
    EXPECT_FALSE (melodyOutput (processor));
    // The switch turns Generate on as one gesture: begin, value 1, end.
    EXPECT_EQ (generateEvents.events, (std::vector<juce::String> { "begin", "1", "end" }));
    EXPECT_TRUE (pumpUntil ([&] { return panel.generateButton.getToggleState() && panel.outputToggle.isTopSelected(); }, 1000));
}

TEST (ContainerFrozenMelodyTest, OpeningTheEditorOrLoadingAFrozenMelodyKeepsGenerateOff)
{
    const auto project = frozenMelodyProject();

    // Opening: the project is restored first, then the editor with its bottom panel is built.
    {
        CorvalinAudioProcessor processor;
        // The state is restored before any editor exists, as a host does when it opens a project.
        processor.setStateInformation (project.getData(), (int) project.getSize());
        editortest::OpenEditor editor (processor);
        ContainerComponent panel (processor);
        // Runs enough messages for any refresh that could turn Generate back on.
        pumpMessages (100);
        // Below 0.5 means Generate is off.
        EXPECT_LT (valueOf (*processor.parameters.generate), 0.5f);
        EXPECT_FALSE (panel.generateButton.getToggleState());
        EXPECT_TRUE (panel.melodyControls.isVisible());
    }

    // Loading: the panel is already open on a loop-output instance that generates.
    {
        CorvalinAudioProcessor processor;
        editortest::OpenEditor editor (processor);
        ContainerComponent panel (processor);
        pumpMessages (20);
        // Loaded while the panel shows loop output with Generate on, so the panel must switch to
        // melody without turning Generate back on.
        processor.setStateInformation (project.getData(), (int) project.getSize());
        EXPECT_TRUE (pumpUntil ([&] { return panel.melodyControls.isVisible(); }));
        pumpMessages (100);
        EXPECT_LT (valueOf (*processor.parameters.generate), 0.5f);
        EXPECT_FALSE (panel.generateButton.getToggleState());
    }
}

TEST_F (ContainerTest, GenerateIsAHostGestureAndFollowsTheHostWithoutClicking)
{
    ParameterRecorder generateEvents (generate);

    editortest::click (panel.generateButton);
    EXPECT_FALSE (panel.generateButton.getToggleState());
    // Generate starts on, so the click turns it off as a complete gesture.
    EXPECT_EQ (generateEvents.events, (std::vector<juce::String> { "begin", "0", "end" }));

    generateEvents.clear();
    paneltest::setFromHost (generate, 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return panel.generateButton.getToggleState(); }, 1000));
    // A host change shows up as a bare value with no begin or end, so the button's click handler
    // did not run.
    EXPECT_EQ (generateEvents.events, (std::vector<juce::String> { "1" })) << "no click handler ran";
}

TEST_F (ContainerTest, PlayAndStopDriveTheEngineAndTellWhoStartedIt)
{
    auto& engine = processor.engine;
    // Enabled by hand so the clicks reach the button whatever its state.
    panel.playStopButton.setEnabled (true);

    editortest::click (panel.playStopButton);
    EXPECT_TRUE (engine.playing.load());
    EXPECT_TRUE (panel.playStopButton.getToggleState());
    EXPECT_EQ (panel.playStopButton.getStatusMessage(), "Stop *playback* of this instrument");
    EXPECT_TRUE (engine.manualStart);

    editortest::click (panel.playStopButton);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_FALSE (panel.playStopButton.getToggleState());
    EXPECT_EQ (panel.playStopButton.getStatusMessage(), "Start *playback* of this instrument");

    // The play button takes over from the host unless the host plays under DAW sync.
    const struct { bool dawSync, hostPlaying, manualStart; } cases[] = {
        { false, false, true }, { false, true, true }, { true, false, true }, { true, true, false },
    };
    for (const auto& c : cases)
    {
        processor.getSharedState().setDawSync (c.dawSync);
        // The engine picks up DAW sync asynchronously; waiting avoids clicking before it has
        // changed.
        ASSERT_TRUE (pumpUntil ([&] { return engine.isDawSyncEnabled() == c.dawSync; }));
        engine.hostPlaying = c.hostPlaying;
        editortest::click (panel.playStopButton);
        // manualStart is false only when the host plays under DAW sync.
        EXPECT_EQ (engine.manualStart, c.manualStart) << c.dawSync << c.hostPlaying;
        // Clicked again before the next case.
        editortest::click (panel.playStopButton);
    }

    // A click does what the pill shows (the main window keeps it on the engine's state): the play
    // pill never stops an engine that started meanwhile, the stop pill never starts one.
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.startPlayback();
    }
    engine.currentDivision = 5; // a restart would set it back
    // The engine now plays, so this click must not restart it: currentDivision stays 5 and the
    // pill shows stop.
    editortest::click (panel.playStopButton);
    EXPECT_TRUE (engine.playing.load());
    EXPECT_EQ (engine.currentDivision.load(), 5) << "not restarted";
    EXPECT_TRUE (panel.playStopButton.getToggleState());
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.stopPlayback();
    }
    // The engine stopped meanwhile, so the stop pill's click leaves it stopped and the pill shows
    // play.
    editortest::click (panel.playStopButton);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_FALSE (panel.playStopButton.getToggleState());
    EXPECT_EQ (panel.playStopButton.getStatusMessage(), "Start *playback* of this instrument");
}

TEST_F (ContainerTest, TheMuteButtonTogglesInstanceMuteAndDarkensUnderThePointerOnlyWhenUsable)
{
    auto& button = panel.muteButton;
    // A point on the speaker's disc, away from the speaker drawn in it.
    const auto discPoint = juce::Point<int> (button.getWidth() / 2, button.getHeight() / 8 + 1);
    const auto discColour = [&]
    {
        // Renders the button and reads one pixel, so the test compares drawn colours rather than
        // internal state.
        return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f).getPixelAt (discPoint.x, discPoint.y);
    };
    const auto plain = discColour();

    editortest::moveTo (button, discPoint.toFloat());
    pumpMessages (5);
    const auto hovered = discColour();
    // Hovering darkens the disc.
    EXPECT_LT (hovered.getBrightness(), plain.getBrightness());

    // Moved away first so the button holds no hover state when it is disabled.
    editortest::moveTo (panel, juce::Point<float> (400.0f, 250.0f));
    button.setEnabled (false);
    editortest::moveTo (button, discPoint.toFloat());
    pumpMessages (5);
    // Drawn faded when disabled, but in the plain colour, not the darkened one.
    EXPECT_NEAR (discColour().getBrightness(), plain.getBrightness(), 0.02f) << "a disabled button does not answer the pointer";
    button.setEnabled (true);
    editortest::moveTo (panel, juce::Point<float> (400.0f, 250.0f));

    auto& mute = *processor.parameters.instanceMute;
    editortest::click (panel.muteButton);
    // Each click flips instanceMute, and the button's toggle follows it.
    EXPECT_TRUE (mute.get());
    EXPECT_TRUE (panel.muteButton.getToggleState());
    editortest::click (panel.muteButton);
    EXPECT_FALSE (mute.get());
}

TEST_F (ContainerTest, AnInstanceSyncSwitchListensToTheStateInUse)
{
    pumpRefresh();
    auto& shared = processor.getSharedState();
    // With instance sync off, getSharedState returns the instance's own state; the old reference
    // still points at the shared one.
    processor.setInstanceSyncEnabled (false);
    auto& own = processor.getSharedState();
    ASSERT_NE (&shared, &own);
    pumpRefresh();

    // A stale toggle shows whether a change of a tree reached the panel.
    panel.outputToggle.setTopSelected (false);
    shared.setBpm (97);
    pumpRefresh();
    // A change in the shared tree must no longer refresh the panel.
    EXPECT_FALSE (panel.outputToggle.isTopSelected()) << "the shared tree is no longer the panel's";

    own.setBpm (98);
    EXPECT_TRUE (pumpUntil ([&] { return panel.outputToggle.isTopSelected(); }));
}
} // namespace

namespace
{
using BottomPanelInEditorTest = OpenEditorTest;

// Depth-first, returning the first ContainerComponent found.
ContainerComponent* findBottomPanel (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* panel = dynamic_cast<ContainerComponent*> (child))
            return panel;
        if (auto* inner = findBottomPanel (*child))
            return inner;
    }
    return nullptr;
}

TEST_F (BottomPanelInEditorTest, ThePhraseModeMenuOpensInsideTheEditorWindow)
{
    auto* main = editor->getMainComponent();
    ASSERT_NE (main, nullptr);
    auto* panel = findBottomPanel (*main);
    ASSERT_NE (panel, nullptr);

    // Melody output shows the melody controls, which hold the phrase-mode box.
    processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return panel->melodyControls.isVisible(); }));

    const auto childrenBefore = main->getNumChildComponents();
    editortest::click (panel->melodyControls.phraseModeBox);
    // Counted before and after, so a menu added to the main component shows up as one more child.
    EXPECT_TRUE (pumpUntil ([&] { return main->getNumChildComponents() > childrenBefore; }))
        << "the menu is a child of the main window, not a window of its own on the desktop";
    // True only if a menu was open to dismiss.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (20);
}
} // namespace
