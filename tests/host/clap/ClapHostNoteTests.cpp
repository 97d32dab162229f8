#include <gtest/gtest.h>

#include "ClapPluginTest.h"
#include "ClapSavedState.h"

#include <array>
#include <cmath>
#include <map>

namespace
{
using ClapNotes = ClapPluginTest;

struct NoteSummary
{
    int noteOns = 0, noteOffs = 0, expressions = 0, others = 0;
    bool expressionsFollowTheirNoteOn = true;
    bool everyNoteEnds = true;
};

NoteSummary summarise (const std::vector<TransportRun::TimedEvent>& events)
{
    NoteSummary summary;
    std::map<std::pair<int, int>, int> sounding;
    const clap_event_note* lastNoteOn = nullptr;
    int64_t lastNoteOnSample = -1;

    for (auto& timed : events)
    {
        const auto& header = timed.event.header();
        if (header.type == CLAP_EVENT_NOTE_ON)
        {
            ++summary.noteOns;
            const auto& note = timed.event.as<clap_event_note>();
            ++sounding[{ note.channel, note.key }];
            lastNoteOn = &note;
            lastNoteOnSample = timed.sample;
        }
        else if (header.type == CLAP_EVENT_NOTE_OFF)
        {
            ++summary.noteOffs;
            const auto& note = timed.event.as<clap_event_note>();
            auto& count = sounding[{ note.channel, note.key }];
            count = std::max (0, count - 1);
        }
        else if (header.type == CLAP_EVENT_NOTE_EXPRESSION)
        {
            ++summary.expressions;
            const auto& e = timed.event.as<clap_event_note_expression>();
            if (lastNoteOn == nullptr || lastNoteOnSample != timed.sample || lastNoteOn->key != e.key
                || lastNoteOn->channel != e.channel)
                summary.expressionsFollowTheirNoteOn = false;
        }
        else
            ++summary.others;

        if (header.type != CLAP_EVENT_NOTE_ON)
            lastNoteOn = header.type == CLAP_EVENT_NOTE_EXPRESSION ? lastNoteOn : nullptr;
    }
    for (auto& [note, count] : sounding)
        if (count > 0)
            summary.everyNoteEnds = false;
    return summary;
}

// Loads a copy of the instance's own state with some shared settings changed. A restore into a
// synced instance keeps the musical state the process already shares; an instance on its own
// takes the document's.
bool applySharedSettings (ClapInstance& instance, const std::vector<std::pair<std::string, std::string>>& settings)
{
    std::vector<StateSetting> changes { { "GlobalState", "instanceSyncEnabled", "0" } };
    for (auto& [name, value] : settings)
        changes.push_back ({ "SharedState", name, value });
    return loadChanged (instance, changes);
}

std::vector<TransportRun::TimedEvent> playAndStop (ClapInstance& instance, double seconds)
{
    TransportRun run;
    auto events = run.run (*instance.plugin, seconds);
    run.playing = false; // the host stops: every note must end
    const auto stopped = run.run (*instance.plugin, 0.5, (int64_t) (seconds * run.sampleRate));
    events.insert (events.end(), stopped.begin(), stopped.end());
    return events;
}
} // namespace

TEST_F (ClapNotes, PlaysNotesWithTheHostTransportAndEndsThemOnStop)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));
    ASSERT_TRUE (applySharedSettings (instance, { { "dawSync", "1" }, { "tuningEnabled", "0" } }));

    const auto events = playAndStop (instance, 6.0);
    for (size_t i = 1; i < events.size(); ++i)
        ASSERT_LE (events[i - 1].sample, events[i].sample) << "output not sorted at " << i;

    const auto summary = summarise (events);
    EXPECT_GT (summary.noteOns, 4);
    EXPECT_EQ (summary.others, 0); // notes only: no controllers or bends reach the host
    EXPECT_EQ (summary.expressions, 0);
    EXPECT_TRUE (summary.everyNoteEnds);
}

TEST_F (ClapNotes, HarmonicTuningAddsTheTuningExpressionToEachShiftedNoteOn)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));
    ASSERT_TRUE (applySharedSettings (instance, { { "dawSync", "1" }, { "tonic", "2" }, { "tuningPreset", "Harmonic" },
                                                  { "tuningEnabled", "1" } }));

    const std::array<double, 12> harmonic { 0, 105, 203.9, 297.5, 386.3, 470.8, 551.3, 702, 772.6, 840.5, 968.8, 1088.3 };
    const auto events = playAndStop (instance, 8.0);
    const auto summary = summarise (events);
    ASSERT_GT (summary.noteOns, 4);
    EXPECT_GT (summary.expressions, 0);
    EXPECT_TRUE (summary.expressionsFollowTheirNoteOn);

    for (auto& timed : events)
    {
        if (timed.event.header().type != CLAP_EVENT_NOTE_EXPRESSION)
            continue;
        const auto& e = timed.event.as<clap_event_note_expression>();
        EXPECT_EQ (e.expression_id, CLAP_NOTE_EXPRESSION_TUNING);
        const auto pc = ((e.key - 2) % 12 + 12) % 12;
        EXPECT_NEAR (e.value, (harmonic[(size_t) pc] - 100.0 * pc) / 100.0, 1e-4) << "key " << e.key;
        if (e.key == 60)
            EXPECT_NEAR (e.value, -0.312, 1e-4);
    }
}

// Unlike the VST3 plug-in, the CLAP plug-in does not pass the host's notes through: with the
// harmony editor closed they reach neither the engine nor the output, as CLAP notes or as MIDI.
TEST_F (ClapNotes, IncomingNotesDoNotPassThroughToTheOutput)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));
    ASSERT_TRUE (applySharedSettings (instance, { { "dawSync", "1" }, { "tuningEnabled", "0" } }));

    InputEvents in;
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 4, 60, 0.8));
    in.add (makeMidi (10, 0x94, 62, 100));
    in.add (makeNote (CLAP_EVENT_NOTE_OFF, 100, 4, 60, 0.8));
    in.add (makeMidi (110, 0x84, 62, 0));
    const auto out = processOnce (instance.plugin, in);

    // Without a playing transport the engine plays nothing of its own, so anything that came out
    // would be the host's notes.
    for (const auto& event : out)
        ADD_FAILURE() << "unexpected output event of type " << event.header().type;
}
