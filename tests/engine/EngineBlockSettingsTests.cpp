#include "music/Identifiers.h"
#include "music/TuningPresets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace
{
// A melody note as it went out: when it started and ended (-1: still sounding), and whether its
// channel was bent when it started (retuned).
struct SentNote
{
    std::int64_t on = 0, off = -1;
    bool bent = false;
};

std::vector<SentNote> melodyNotes (const std::vector<TimedEvent>& events)
{
    std::vector<SentNote> notes;
    std::array<int, 128> sounding;
    sounding.fill (-1);
    int bend = 8192;
    for (const auto& e : events)
    {
        const auto& m = e.message;
        if (m.getChannel() != 2)
            continue;
        if (m.isPitchWheel())
        {
            bend = m.getPitchWheelValue();
        }
        else if (m.isNoteOn())
        {
            sounding[(size_t) m.getNoteNumber()] = (int) notes.size();
            notes.push_back ({ e.time, -1, bend != 8192 });
        }
        else if (m.isNoteOff() && sounding[(size_t) m.getNoteNumber()] >= 0)
        {
            notes[(size_t) sounding[(size_t) m.getNoteNumber()]].off = e.time;
            sounding[(size_t) m.getNoteNumber()] = -1;
        }
    }
    return notes;
}
} // namespace

// A switch made while a block runs counts from the next block: each stage of a block (the check
// that ends the sounding notes when the retuning changes, the muting of what it plays, the
// retuning) works with the settings the block read at its start. Were the retuning to see a
// switch the check had not, the first note retuned after it would go out with this block and be
// ended by the next block's check: a note one block long. The switch is made from inside the
// block, as its first melody note is drawn.
TEST (EngineBlockSettings, ASwitchIntoRetuningDuringABlockLeavesTheRetunedNotesWhole)
{
    struct Case
    {
        const char* what;
        bool mutedBefore, tuningBefore;
        std::function<void (EngineFixture&)> switchOver;
    };
    const Case cases[] {
        { "unmuted, with a microtuning on", true, true, [] (EngineFixture& f) { f.setMute (false); } },
        { "microtuning switched on", false, false, [] (EngineFixture& f) {
              f.tuning.enabled = true; // the processor's half of the switch
              f.setShared (IDs::tuningEnabled, true);
          } },
    };
    constexpr int blockSize = 64; // a division (5512.5 samples) spans many blocks

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineFixture f;
        f.setUpGrid ("16", "1111", "(2)x8");
        f.setTreeProperty (IDs::melodyOutput, true);
        f.tuning.setCents (findTuningPreset ("5-EDO")->cents, "5-EDO");
        f.tuning.enabled = c.tuningBefore;
        f.setShared (IDs::tuningEnabled, c.tuningBefore);
        f.setMute (c.mutedBefore);
        f.runBlock (blockSize); // hands the grid to the engine
        f.start();

        std::int64_t switchedInBlockAt = -1;
        f.engine->eventCallback = [&] (juce::String event, int, int, int, juce::String) {
            if (event == "NOTE_ON" && switchedInBlockAt < 0)
            {
                switchedInBlockAt = f.position; // the start of the block running now
                c.switchOver (f);
            }
        };
        f.runSamples (48 * 5513, blockSize);
        ASSERT_GE (switchedInBlockAt, 0) << "no melody note was drawn";

        int retuned = 0;
        for (const auto& note : melodyNotes (f.events))
        {
            if (! note.bent)
                continue;
            ++retuned;
            const auto end = note.off >= 0 ? note.off : f.position;
            EXPECT_GT (end - note.on, blockSize)
                << "a retuned note from sample " << note.on << " ended at " << note.off << "; the switch came in the block from "
                << switchedInBlockAt;
        }
        EXPECT_GT (retuned, 1) << "the melody was not retuned after the switch";
    }
}
