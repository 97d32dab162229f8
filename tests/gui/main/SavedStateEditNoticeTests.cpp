// The host learns of every edit in the window that changes what the plug-in saves for it, and of
// nothing else: each action of the table is compared by the saved state before and after it.
#include "LiveWindowTest.h"
#include "engine/FrozenMelodyState.h"
#include "music/Identifiers.h"
#include "processor/StateBlob.h"
#include "support/HostNotices.h"
#include "support/MelodyTestAccess.h"

#include <functional>

namespace
{
// The saved state less what the host need not hear of from us: the parameters' values (it sees
// them as parameters), the colour scheme, the window's size and the grid's view, the host's
// tempo, and the stamps that only follow other edits. The frozen pattern comes and goes with the Generate
// parameter: it counts only while both states hold it.
juce::ValueTree hostRelevantState (const juce::MemoryBlock& saved)
{
    auto document = readStateBlob (saved.getData(), (int) saved.getSize());
    auto parameters = document.getChildWithName ("Parameters");
    for (int i = parameters.getNumChildren(); --i >= 0;)
        if (parameters.getChild (i).hasType ("PARAM"))
            parameters.removeChild (i, nullptr);
    for (const auto& key : { IDs::colourScheme, IDs::pluginScaleFactor, IDs::pitchSlidersVisibility })
        parameters.removeProperty (key, nullptr);
    auto shared = document.getChildWithName (IDs::SharedState);
    for (const auto& key : { IDs::dawBpm, IDs::lastModified, IDs::dirty })
        shared.removeProperty (key, nullptr);
    return document;
}

bool sameForTheHost (juce::ValueTree before, juce::ValueTree after)
{
    const auto frozenBefore = before.getChildWithName (IDs::FrozenState);
    const auto frozenAfter = after.getChildWithName (IDs::FrozenState);
    if (frozenBefore.isValid() != frozenAfter.isValid())
    {
        before.removeChild (frozenBefore, nullptr);
        after.removeChild (frozenAfter, nullptr);
    }
    return before.isEquivalentTo (after);
}

class SavedStateEditNotice : public LiveWindowTest
{
protected:
    SavedStateEditNotice()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        notices.listen (processor);
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // Reopens the project with Generate off and this frozen pattern, as a host does.
    void restoreFrozenPattern (const std::vector<int>& divisionNotes)
    {
        const auto saved = save();
        auto document = readStateBlob (saved.getData(), (int) saved.getSize());
        document.getChildWithName ("Parameters").getChildWithProperty ("id", "generate").setProperty ("value", 0.0, nullptr);
        FrozenMelodyState frozen;
        frozen.divisionNotes = divisionNotes;
        document.appendChild (frozen.toValueTree(), nullptr);
        juce::MemoryBlock block;
        writeStateBlob (document, block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // One block, so the engine holds the setting's chords (a silent division needs them to sound).
    void processOneBlock()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    GridContainerComponent& gridContainer() const { return main().gridContainer; }
    juce::Slider& pitchSlider (int division) const { return gridContainer().grid.divisionPitchSliders.getSlider (division); }

    int divisionNote (int division)
    {
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        return MelodyTestAccess (processor.engine).divisionNote (division);
    }

    HostNotices notices;
};

TEST_F (SavedStateEditNotice, EveryEditOfWhatTheHostSavesTellsItOnceAndNothingElseDoes)
{
    restoreFrozenPattern ({ 60, -1, 64, 67, 60, -1, 64, 67, 60, -1, 64, 67, 60, -1, 64, 67 });
    processOneBlock();
    runPostedMessages();
    ASSERT_FALSE (processor.parameters.generate->get());
    ASSERT_GE (divisionNote (0), 0);
    ASSERT_EQ (divisionNote (1), -1);
    ASSERT_EQ (notices.count, 0) << "the host's own restore";

    auto& m = main();
    auto& toolbar = gridContainer().toolbar;
    auto& grid = gridContainer().grid;
    double pitchBefore = 0.0;
    int noteBefore = 0;
    struct Case
    {
        const char* what;
        bool editsSavedState; // that the action took effect, not what the host hears
        std::function<void()> act;
        // What shows that an action which leaves the saved state alone did what it is for.
        std::function<bool()> landed;
    };
    const Case cases[] {
        { "the pitch-slider view", false, [&] { click (toolbar.getButton ("pitchSliders")); },
          [&] { return grid.pitchSlidersVisible; } },
        { "Generate off: a sounding division's pitch clicked silent", true, [&] { rightClick (pitchSlider (0)); } },
        { "Generate off: a silent division's pitch clicked sounding", true, [&] { rightClick (pitchSlider (1)); } },
        { "a division's pitch raised by a key", false, [&]
          {
              pitchBefore = pitchSlider (2).getValue();
              editortest::focus (pitchSlider (2));
              key (juce::KeyPress::upKey);
          },
          [&] { return pitchSlider (2).getValue() > pitchBefore; } },
        { "Generate switched on", false, [&] { click (m.containerComponent.generateButton); },
          [&] { return processor.parameters.generate->get(); } },
        { "Generate on: a division's pitch clicked (the loop redraws it)", false, [&]
          {
              noteBefore = divisionNote (0);
              rightClick (pitchSlider (0));
          },
          [&] { return divisionNote (0) != noteBefore; } },
        { "the grid view", false, [&] { click (toolbar.getButton ("grid")); }, [&] { return ! grid.pitchSlidersVisible; } },
        { "a grid cell", true, [&]
          {
              auto& cells = grid.gridCells;
              click (cells, juce::Point<float> (0.5f * cells.cellSize.x, 0.5f * cells.cellSize.y));
          } },
        { "the grid shifted right", true, [&] { click (grid.rightButton); } },
        { "a harmony from its list", true, [&] { ASSERT_TRUE (pickFromMenu (m.harmonySelector, "HEPTATONIC")); } },
        { "following the host's tempo", true, [&] { click (m.dawSyncButton); } },
        { "the melody output", true, [&] { click (m.containerComponent.outputToggle); } },
        { "MPE Mode switched on in the tuning menu", true, [&]
          {
              auto* row = openMenuAt (m.tuningButton, "MPE Mode");
              ASSERT_NE (row, nullptr);
              click (*row);
              juce::PopupMenu::dismissAllActiveMenus();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        runPostedMessages();
        const auto before = hostRelevantState (save());
        notices.count = 0;

        c.act();
        if (c.landed)
            ASSERT_TRUE (pumpUntil (c.landed)) << "the action did nothing";
        if (c.editsSavedState)
            pumpUntil ([&] { return ! sameForTheHost (before, hostRelevantState (save())); });
        // The grid writes its edit a turn later; the notice follows the write by one more.
        for (int turn = 0; turn < 3; ++turn)
            runPostedMessages();

        const auto changed = ! sameForTheHost (before, hostRelevantState (save()));
        EXPECT_EQ (changed, c.editsSavedState);
        EXPECT_EQ (notices.count, changed ? 1 : 0);
    }
}
} // namespace
