#include "MainWindowFixture.h"
#include "music/Identifiers.h"

namespace
{
using MainWindowPaint = MainWindowTest;
using MainWindowTimer = MainWindowTest;
using InstanceSync = MainWindowTest;

// The outline round a selector is drawn 1.5 px outside its bounds: the pixel two to the left
// of its vertical centre lies under the stroke.
bool isOutlined (const juce::Image& picture, const juce::Component& selector)
{
    const auto colour = picture.getPixelAt (selector.getX() - 2, selector.getBounds().getCentreY());
    return colour.getBrightness() > 0.9f;
}

TEST_F (MainWindowPaint, ClaveOutlineWheneverNoClaveAndTheOthersOnlyWhileOnTheDisabledPlayButton)
{
    auto& m = main();
    ASSERT_FALSE (isOutlined (paintMain(), *m.claveSelector)); // the default preset has a clave

    clearSelections();
    auto resting = paintMain();
    EXPECT_TRUE (isOutlined (resting, *m.claveSelector));
    EXPECT_FALSE (isOutlined (resting, m.harmonySelector));
    EXPECT_FALSE (isOutlined (resting, m.divisionsSelector));
    EXPECT_FALSE (isOutlined (resting, *m.swingSelector));

    editortest::moveTo (m.containerComponent.playStopButton);
    const auto hinting = paintMain();
    for (const juce::Component* selector : { (const juce::Component*) m.claveSelector.get(), (const juce::Component*) &m.harmonySelector,
                                             (const juce::Component*) &m.divisionsSelector, (const juce::Component*) m.swingSelector.get() })
        EXPECT_TRUE (isOutlined (hinting, *selector)) << selector->getBounds().toString();

    editortest::moveTo (m.tonicSelector);
    resting = paintMain();
    EXPECT_TRUE (isOutlined (resting, *m.claveSelector));
    EXPECT_FALSE (isOutlined (resting, m.harmonySelector));

    // A user harmony counts as chosen.
    shared().setHarmonicTypeId ("custom_123");
    editortest::moveTo (m.containerComponent.playStopButton);
    EXPECT_FALSE (isOutlined (paintMain(), m.harmonySelector));
}

TEST_F (MainWindowTimer, GridGetsOneCallPerDivisionChange)
{
    auto& grid = main().gridContainer.grid;
    auto& engine = processor.engine;

    engine.playing = true;
    engine.currentDivision = 3;
    ASSERT_TRUE (pumpUntil ([&] { return grid.currentDivision == 3; }));
    EXPECT_TRUE (grid.isPlaying);
    letTimerRun(); // a state refresh also hands the grid the division; let any pending one pass

    // Unchanged division: the grid is left alone (a marked value stays).
    grid.currentDivision = 99;
    letTimerRun();
    EXPECT_EQ (grid.currentDivision, 99);

    engine.currentDivision = 4;
    ASSERT_TRUE (pumpUntil ([&] { return grid.currentDivision == 4; }));

    engine.playing = false;
    engine.currentDivision = -1;
    ASSERT_TRUE (pumpUntil ([&] { return grid.currentDivision == -1; }));
    EXPECT_FALSE (grid.isPlaying);
}

TEST_F (MainWindowTimer, SoundingChordLightsTheScaleGraphUnlessARowIsHovered)
{
    auto& graph = *main().scaleRadialGraph;
    auto& engine = processor.engine;
    for (auto& circle : graph.circles)
        circle->inSet = true;

    // No row hovered ("hoveredRow" absent or -1, as the grid leaves it): the sounding chord shows at once.
    ASSERT_LT ((int) processor.temporaryState.getProperty (IDs::hoveredRow, -1), 0);
    engine.playing = true;
    engine.currentDivision = 0;
    ASSERT_TRUE (pumpUntil ([&] { return ! graph.highlightColours.empty(); }));
    const auto sequence = shared().getChordSequence();
    ASSERT_FALSE (sequence.empty());
    const auto chord = sequence.front();
    EXPECT_EQ (graph.highlightColours.size(), std::set<int> (chord.begin(), chord.end()).size());
    EXPECT_NE (graph.circles[(size_t) ((chord.front() % 12 + 12) % 12)]->colour, juce::Colour (0xffb0b0b0));

    processor.temporaryState.setProperty (IDs::hoveredRow, 1, nullptr);
    graph.highlightColours.clear();
    engine.currentDivision = 1;
    letTimerRun();
    EXPECT_TRUE (graph.highlightColours.empty());

    processor.temporaryState.setProperty (IDs::hoveredRow, -1, nullptr);
    engine.playing = false;
    engine.currentDivision = -1;
    // Stopped: no chord colour is left on a circle of the scale (the others are not the graph's to grey).
    EXPECT_TRUE (pumpUntil ([&]
    {
        return graph.highlightColours.empty()
            && std::all_of (graph.circles.begin(), graph.circles.end(),
                            [] (auto& circle) { return ! circle->inSet || circle->colour == juce::Colour (0xffb0b0b0); });
    }));
}

TEST_F (MainWindowTimer, HostPlayingUnderSyncDisablesAndUntogglesThePlayButton)
{
    auto& play = main().containerComponent.playStopButton;
    shared().setDawSync (true);
    ASSERT_TRUE (pumpUntil ([&] { return play.isEnabled(); }));
    play.setToggleState (true, juce::dontSendNotification);

    processor.engine.hostPlaying = true;
    ASSERT_TRUE (pumpUntil ([&] { return ! play.isEnabled(); }));
    EXPECT_FALSE (play.getToggleState());

    processor.engine.hostPlaying = false;
    EXPECT_TRUE (pumpUntil ([&] { return play.isEnabled(); }));
}

TEST_F (InstanceSync, SwitchingOffShowsTheNoticeAndFollowsThePrivateState)
{
    auto& m = main();
    EXPECT_FALSE (m.syncOffLabel.isVisible());

    processor.setInstanceSyncEnabled (false);
    EXPECT_TRUE (m.syncOffLabel.isVisible());
    EXPECT_EQ (m.syncOffLabel.getText(), "Instance sync off");

    auto& privateState = processor.getSharedState();
    auto processWide = SharedState::getInstance();
    ASSERT_NE (&privateState, processWide.get());

    privateState.setTonic (5);
    EXPECT_EQ (m.tonicSelector.getSelectedId(), 6);
    processWide->setTonic (8); // another instance's change no longer reaches this window
    EXPECT_EQ (m.tonicSelector.getSelectedId(), 6);

    processor.setInstanceSyncEnabled (true);
    EXPECT_FALSE (m.syncOffLabel.isVisible());
    EXPECT_EQ (m.tonicSelector.getSelectedId(), 9);
}
} // namespace
