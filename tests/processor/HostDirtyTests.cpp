/*
 * Checks when a processor tells the host its state changed, counted through a HostNotices attached
 * to it. Each user edit in the first test must bring exactly one notice, and only once posted
 * messages run, never from inside the edit. Those edits include shared-setting changes, stored
 * tree properties, a pasted setting, a preset load and switches of instance sync. Host restores,
 * host tempo, host parameters, colour scheme and window size must bring none, even after messages
 * run. Synced instances share one setting, so one instance's edit notifies both, while restoring
 * one notifies neither.
 */
#include "ProcessorTestSupport.h"

#include "gui/main/PresetLoad.h"
#include "music/Identifiers.h"
#include "processor/PresetStorage.h"
#include "processor/StateBlob.h"
#include "support/EditorTestHarness.h"
#include "support/HostNotices.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Returns the first entry that differs from current, scanning in order, or an empty string when
// the list is empty or every entry equals current. For example, {"A", "B"} with current "A" gives
// "B".
juce::String anotherOf (const juce::StringArray& choices, const juce::String& current)
{
    for (const auto& choice : choices)
        if (choice != current)
            return choice;
    return {};
}

// Parses a saved blob with the plug-in's own reader and returns the tonic stored on its
// SharedState child, so a test can compare a live tonic with what a document holds.
int tonicOf (const juce::MemoryBlock& saved)
{
    return readStateBlob (saved.getData(), (int) saved.getSize()).getChildWithName (IDs::SharedState).getProperty (IDs::tonic);
}

// Toggles row 0, column 0 of the grid. An empty grid or an empty first row is first padded with
// one false cell so the index exists. The whole grid is written back through setCellStates, which
// makes it a single edit.
void flipFirstCell (SharedState& shared)
{
    auto cells = shared.getCellStates();
    if (cells.empty())
        cells.push_back ({ false });
    if (cells[0].empty())
        cells[0].push_back (false);
    cells[0][0] = ! cells[0][0];
    shared.setCellStates (cells);
}

// A saved state whose setting is newer than any edit so far, so restoring it replaces the
// setting synced instances share; edit changes the document first.
juce::MemoryBlock newerState (const juce::MemoryBlock& saved, const std::function<void (juce::ValueTree&)>& edit = {})
{
    auto document = readStateBlob (saved.getData(), (int) saved.getSize());
    // One minute (60000 ms) past now, so the stamp beats any edit made while the test runs. The
    // edit runs after stamping, so it can still change the stamp itself.
    document.getChildWithName (IDs::SharedState).setProperty (IDs::lastModified, juce::Time::currentTimeMillis() + 60000, nullptr);
    if (edit)
        edit (document);
    juce::MemoryBlock block;
    writeStateBlob (document, block);
    return block;
}

// Names a factory preset other than the one the shared setting reports, so loading it is a real
// change. It gives an empty name if every factory preset matches.
juce::String presetOtherThanTheLoadedOne (CorvalinAudioProcessor& processor)
{
    return anotherOf (getFactoryPresetNames(), processor.getSharedState().getPreset());
}
} // namespace

TEST (HostDirty, EachUserEditTellsTheHostOnceAfterTheMessageTurn)
{
    CorvalinAudioProcessor processor;
    // Drains whatever construction posted before the counter is attached, so those messages are
    // not counted as an edit.
    runPostedMessages();
    HostNotices notices (processor);
    auto& tree = processor.parameterState.state;

    struct Case
    {
        const char* what;
        std::function<void()> edit;
    };
    // The reference is fetched anew on every call because leaving or joining instance sync swaps
    // the SharedState object the processor hands out; a reference captured once would keep editing
    // the process-wide state after the switch.
    const auto shared = [&processor]() -> SharedState& { return processor.getSharedState(); };

    // Cases run in order on the state the previous one left. Each toggle form (x == a ? b : a)
    // makes a real change whatever the current value is. The last three depend on that order:
    // leave sync, edit the private copy, rejoin.
    const Case cases[] {
        { "grid cell", [&] { flipFirstCell (shared()); } },
        { "tonic", [&] { shared().setTonic ((shared().getTonic() + 1) % 12); } },
        { "harmony", [&] { shared().setHarmonicTypeId (shared().getHarmonicTypeId() == "overtone_1" ? "hexatonic_1" : "overtone_1"); } },
        // The harmony editor rewrote the file of the user harmony in use, chords but not id.
        { "user harmony in use rewritten", [&] { shared().state.sendPropertyChangeMessage (IDs::harmonicTypeId); } },
        { "clave", [&] { shared().setClave (shared().getClave() == "3-3-2" ? "2-3-3" : "3-3-2"); } },
        { "swing", [&] { shared().setSwing (shared().getSwing() == "2121" ? "1212" : "2121"); } },
        { "length", [&] { shared().setDivisions (shared().getDivisions() == "8" ? "12" : "8"); } },
        { "grid shift", [&] { shared().setRhythmicDisplacement (shared().getRhythmicDisplacement() + 1); } },
        { "own tempo", [&] { shared().setBpm (shared().getBpm() == 97 ? 98 : 97); } },
        { "follow the host's tempo", [&] { shared().setDawSync (! shared().getDawSync()); } },
        { "tempo multiplier", [&] { shared().setTempoMultiplier (shared().getTempoMultiplier() == "2" ? "1" : "2"); } },
        { "tuning", [&] { shared().setTuningEnabled (! shared().getTuningEnabled()); } },
        { "accents", [&] { tree.setProperty (IDs::accentPattern, "1001", nullptr); } },
        { "ties", [&] { tree.setProperty (IDs::tiePattern, "0110", nullptr); } },
        { "muted columns", [&] { tree.setProperty (IDs::mutedColumns, "0100", nullptr); } },
        { "melody output", [&] { tree.setProperty (IDs::melodyOutput, ! (bool) tree.getProperty (IDs::melodyOutput, false), nullptr); } },
        { "a length change and what follows it, in one turn", [&]
          {
              shared().setDivisions (shared().getDivisions() == "16" ? "8" : "16");
              flipFirstCell (shared());
              shared().setClave (shared().getClave() == "3-3-2" ? "2-3-3" : "3-3-2");
          } },
        { "paste settings", [&]
          {
              auto pasted = shared().state.createCopy();
              pasted.setProperty (IDs::tonic, (shared().getTonic() + 5) % 12, nullptr);
              shared().loadFromXmlString (pasted.createXml()->toString());
          } },
        { "a preset chosen in the window", [&]
          {
              const auto name = presetOtherThanTheLoadedOne (processor);
              ASSERT_TRUE (presetload::loadPreset (processor, name, presetload::Source::factory).wasOk()) << name;
          } },
        { "leaving instance sync", [&] { processor.setInstanceSyncEnabled (false); } },
        { "an edit of the private copy", [&] { shared().setTonic ((shared().getTonic() + 1) % 12); } },
        { "joining instance sync", [&] { processor.setInstanceSyncEnabled (true); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset per case so each count covers one edit alone, including the multi-change cases
        // that must still collapse into one notice.
        notices.count = 0;
        c.edit();
        EXPECT_EQ (notices.count, 0) << "the host hears of it from the message loop, not from inside the edit";
        runPostedMessages();
        // Exactly one even when a case changes several properties in one turn, as the
        // length-change and paste cases do.
        EXPECT_EQ (notices.count, 1);
    }
}

TEST (HostDirty, RestoresTheHostsTempoAndParametersTellTheHostNothing)
{
    CorvalinAudioProcessor processor;
    runPostedMessages();
    // The untouched state, saved before any edit; `edited` below differs in tonic (+3) and tie
    // pattern.
    const auto saved = saveState (processor);
    processor.getSharedState().setTonic ((processor.getSharedState().getTonic() + 3) % 12);
    processor.parameterState.state.setProperty (IDs::tiePattern, "1111", nullptr);
    const auto edited = saveState (processor);
    // Drains the notices of the two edits above before the counter exists, so the cases start from
    // zero.
    runPostedMessages();

    HostNotices notices (processor);

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] {
        { "host restore", [&]
          {
              // Its stamp is newer, so the restore replaces the live shared setting; the assert
              // proves it was not skipped as older.
              restoreState (processor, newerState (saved));
              ASSERT_EQ (processor.getSharedState().getTonic(), tonicOf (saved));
          } },
        { "host restore of a state that leaves instance sync", [&]
          {
              // Turning the sync flag off in the document makes the restore detach into a private
              // copy holding the edited tonic.
              restoreState (processor, newerState (edited, [] (auto& d) { d.setProperty (IDs::instanceSyncEnabled, false, nullptr); }));
              ASSERT_FALSE (processor.isInstanceSyncEnabled());
              ASSERT_EQ (processor.getSharedState().getTonic(), tonicOf (edited));
          } },
        { "host restore that rejoins instance sync", [&]
          {
              // The saved document still carries sync on, so this restore rejoins the process-wide
              // setting.
              restoreState (processor, newerState (saved));
              ASSERT_TRUE (processor.isInstanceSyncEnabled());
          } },
        { "an edit and a restore in one message turn", [&]
          {
              // The edit leaves a notice pending in this turn; the restore that follows must
              // cancel it, since the case expects no notice once messages run.
              processor.getSharedState().setTonic ((processor.getSharedState().getTonic() + 1) % 12);
              restoreState (processor, newerState (edited));
              ASSERT_EQ (processor.getSharedState().getTonic(), tonicOf (edited));
          } },
        { "host tempo", [&] { processor.getSharedState().setDawBpm (processor.getSharedState().getDawBpm() + 1.0); } },
        { "host parameter", [&] { setParameter (processor, "corvalinDensity", 0.31f); } },
        { "colour scheme", [&] { processor.parameterState.state.setProperty (IDs::colourScheme, "SlateBlue", nullptr); } },
        { "window size", [&] { processor.parameterState.state.setProperty (IDs::pluginScaleFactor, 1.5, nullptr); } },
    };

    // Unlike the edit test, messages run after every change here, and the count must still stay at
    // zero.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        notices.count = 0;
        c.change();
        runPostedMessages();
        EXPECT_EQ (notices.count, 0);
    }

    // The tempo the engine reads from the host's transport while it plays, and the pitches it
    // writes back, reach the trees from the processor itself.
    prepare (processor, 48000.0, 512);
    // The engine reads 133 bpm from this transport while it plays. The samples advance 512 per
    // block so the position moves over 200 blocks.
    MovingPlayHead playHead;
    playHead.bpm = 133.0;
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        playHead.samples += 512;
    }
    // Waits for the engine's write-back of the host tempo to reach the shared setting; the count
    // is checked only after that has happened.
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (processor.getSharedState().getDawBpm() - 133.0) < 1.0e-6; }));
    runPostedMessages();
    processor.setPlayHead (nullptr);
    EXPECT_EQ (notices.count, 0);
}

TEST (HostDirty, SyncedInstancesHearOfEachOthersEditsButNotOfEachOthersRestores)
{
    CorvalinAudioProcessor a, b;
    runPostedMessages();
    // Saved before A's edit, so restoring it later gives B's shared tonic back its old value.
    const auto saved = saveState (a);
    HostNotices noticesOfA (a), noticesOfB (b);

    // B saves the shared setting too: A's edit changes what B's project holds.
    a.getSharedState().setTonic ((a.getSharedState().getTonic() + 1) % 12);
    // One edit through A's shared setting; both counters must show it because B's project stores
    // the same setting.
    runPostedMessages();
    EXPECT_EQ (noticesOfA.count, 1);
    EXPECT_EQ (noticesOfB.count, 1);

    // A project opening restores one instance after another; the first must not mark the next.
    noticesOfA.count = noticesOfB.count = 0;
    // Stamped newer, so the restore into A replaces the setting B shares too, as the next assert
    // on B checks.
    restoreState (a, newerState (saved));
    ASSERT_EQ (b.getSharedState().getTonic(), tonicOf (saved));
    runPostedMessages();
    // Neither instance may be marked, even though B's visible setting changed.
    EXPECT_EQ (noticesOfA.count, 0);
    EXPECT_EQ (noticesOfB.count, 0);
}
