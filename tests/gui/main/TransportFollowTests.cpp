#include "MainWindowFixture.h"
#include "processor/TransportMirror.h"
#include "support/MovingPlayHead.h"

#include <functional>

// The window follows the engine's transport through the mirror the processor's timer keeps in
// "TemporaryState": nothing in the editor polls while the transport stands.
namespace
{
using TransportFollow = MainWindowTest;

// Every timer of the editor's components that is running (JUCE's keyboard keeps a private one
// that only reads an atomic flag; it cannot be reached and is not ours).
std::vector<juce::Component*> componentsWithRunningTimers (juce::Component& root)
{
    std::vector<juce::Component*> running;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (&c); timer != nullptr && timer->isTimerRunning())
            running.push_back (&c);
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (root);
    return running;
}

juce::String describe (const std::vector<juce::Component*>& components)
{
    juce::StringArray names;
    for (auto* c : components)
        names.add (c->getName().isNotEmpty() ? c->getName() : juce::String (typeid (*c).name()));
    return names.joinIntoString (", ");
}

TEST_F (TransportFollow, StoppedEditorRunsNoTimerOnceThePlayheadSettles)
{
    auto& m = main();
    auto& grid = m.gridContainer.grid;
    auto& engine = processor.engine;
    editortest::moveTo (m.containerComponent.playStopButton); // the pointer rests on a widget, as a user's does

    ASSERT_TRUE (pumpUntil ([&] { return componentsWithRunningTimers (*editor).empty(); }))
        << describe (componentsWithRunningTimers (*editor));

    // Playing: the playhead moves on the processor's tick and the left column fades on the grid's timer.
    engine.playing = true;
    engine.currentDivision = 3;
    ASSERT_TRUE (pumpUntil ([&] { return grid.currentDivision == 3; }));
    engine.currentDivision = 4;
    ASSERT_TRUE (pumpUntil ([&] { return grid.currentDivision == 4; }));
    EXPECT_TRUE (grid.isTimerRunning()) << "the column left behind fades";
    EXPECT_EQ ((int) processor.temporaryState.getProperty (TransportIDs::currentDivision), 4);

    // Stopped: once the fade is over nothing runs, and nothing starts while the transport stands.
    engine.playing = false;
    engine.currentDivision = -1;
    ASSERT_TRUE (pumpUntil ([&] { return grid.currentDivision == -1 && componentsWithRunningTimers (*editor).empty(); }))
        << describe (componentsWithRunningTimers (*editor));
    pumpMessages (150);
    EXPECT_TRUE (componentsWithRunningTimers (*editor).empty()) << describe (componentsWithRunningTimers (*editor));
    EXPECT_FALSE (grid.isPlaying);

    // And it wakes again when the host starts: no timer of ours was needed to notice.
    engine.playing = true;
    engine.currentDivision = 0;
    EXPECT_TRUE (pumpUntil ([&] { return grid.currentDivision == 0 && grid.isPlaying; }));
    engine.playing = false;
    engine.currentDivision = -1;
}

// The pill shows what the engine does, whoever started it, and a click does what the pill shows.
TEST_F (TransportFollow, ThePillShowsPlaybackTheHostStartedAndOneClickDoesWhatItShows)
{
    auto& m = main();
    auto& play = m.containerComponent.playStopButton;
    auto& engine = processor.engine;

    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    MovingPlayHead host;
    processor.setPlayHead (&host);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    const auto playBlock = [&]
    {
        processor.processBlock (audio, midi);
        midi.clear();
        host.samples += blockSize;
    };
    const auto showsStop = [&] { return play.getToggleState(); };

    // The host plays under DAW sync: the engine plays, the button is the host's, the pill shows it.
    shared().setDawSync (true);
    ASSERT_TRUE (pumpUntil ([&] { return engine.isDawSyncEnabled(); }));
    playBlock();
    ASSERT_TRUE (engine.playing.load());
    EXPECT_TRUE (pumpUntil ([&] { return ! play.isEnabled() && showsStop(); }));

    // Sync switched off by the user while the host plays: the instance plays on and the pill says so.
    editortest::click (m.dawSyncButton);
    ASSERT_FALSE (shared().getDawSync());
    playBlock();
    ASSERT_TRUE (engine.playing.load());
    ASSERT_TRUE (pumpUntil ([&] { return play.isEnabled(); }));
    EXPECT_TRUE (showsStop());
    EXPECT_EQ (play.getStatusMessage(), "Stop *playback* of this instrument");

    // One click stops, the next starts.
    editortest::click (play);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_FALSE (showsStop());
    playBlock();
    editortest::click (play);
    EXPECT_TRUE (engine.playing.load());
    EXPECT_TRUE (showsStop());
    EXPECT_EQ (play.getStatusMessage(), "Stop *playback* of this instrument");

    // Stopped behind the pill's back, a click on the stop pill still stops: nothing restarts.
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.stopPlayback();
    }
    editortest::click (play);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_FALSE (showsStop());
    pumpMessages (50);
    EXPECT_FALSE (showsStop());

    // Started behind its back, the pill catches up and a click stops.
    {
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        engine.startPlayback();
    }
    ASSERT_TRUE (pumpUntil (showsStop));
    editortest::click (play);
    EXPECT_FALSE (engine.playing.load());

    processor.setPlayHead (nullptr);
    processor.releaseResources();
}
} // namespace
