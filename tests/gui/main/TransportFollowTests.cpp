#include "MainWindowFixture.h"
#include "processor/TransportMirror.h"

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

    ASSERT_TRUE (editortest::pumpUntil ([&] { return componentsWithRunningTimers (*editor).empty(); }))
        << describe (componentsWithRunningTimers (*editor));

    // Playing: the playhead moves on the processor's tick and the left column fades on the grid's timer.
    engine.playing = true;
    engine.currentDivision = 3;
    ASSERT_TRUE (editortest::pumpUntil ([&] { return grid.currentDivision == 3; }));
    engine.currentDivision = 4;
    ASSERT_TRUE (editortest::pumpUntil ([&] { return grid.currentDivision == 4; }));
    EXPECT_TRUE (grid.isTimerRunning()) << "the column left behind fades";
    EXPECT_EQ ((int) processor.temporaryState.getProperty (TransportIDs::currentDivision), 4);

    // Stopped: once the fade is over nothing runs, and nothing starts while the transport stands.
    engine.playing = false;
    engine.currentDivision = -1;
    ASSERT_TRUE (editortest::pumpUntil ([&] { return grid.currentDivision == -1 && componentsWithRunningTimers (*editor).empty(); }))
        << describe (componentsWithRunningTimers (*editor));
    editortest::pumpMessages (150);
    EXPECT_TRUE (componentsWithRunningTimers (*editor).empty()) << describe (componentsWithRunningTimers (*editor));
    EXPECT_FALSE (grid.isPlaying);

    // And it wakes again when the host starts: no timer of ours was needed to notice.
    engine.playing = true;
    engine.currentDivision = 0;
    EXPECT_TRUE (editortest::pumpUntil ([&] { return grid.currentDivision == 0 && grid.isPlaying; }));
    engine.playing = false;
    engine.currentDivision = -1;
}
} // namespace
