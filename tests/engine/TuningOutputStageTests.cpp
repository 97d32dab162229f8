/*
 * Tests the stage that retunes MIDI in place: it adds a pitch bend before a note-on when the
 * channel needs a different bend, and sends each note-off to the key its note-on used. It also
 * spreads an All Notes Off across every channel when a reset is pending, and reports configuration
 * changes. Each test feeds timed messages through StageFixture::run, which processes one buffer
 * and returns its events as sample/text pairs so whole sequences compare at once.
 */
#include "engine/TuningOutputStage.h"
#include "music/TuningPresets.h"

#include <gtest/gtest.h>

namespace
{
struct Event
{
    int sample;
    juce::String text;
    bool operator== (const Event& other) const { return sample == other.sample && text == other.text; }
};

std::ostream& operator<< (std::ostream& os, const Event& e) { return os << e.sample << ":" << e.text; }

// Turns a message into a short tag such as "on1/64" or "bend1/7631": type, channel, then note,
// bend value or controller number.
juce::String describe (const juce::MidiMessage& m)
{
    const auto c = juce::String (m.getChannel());
    if (m.isNoteOn())
        return "on" + c + "/" + juce::String (m.getNoteNumber());
    if (m.isNoteOff())
        return "off" + c + "/" + juce::String (m.getNoteNumber());
    if (m.isPitchWheel())
        return "bend" + c + "/" + juce::String (m.getPitchWheelValue());
    if (m.isController())
        return "cc" + c + "/" + juce::String (m.getControllerNumber());
    return "other";
}

std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> out;
    for (const auto metadata : midi)
        out.push_back ({ metadata.samplePosition, describe (metadata.getMessage()) });
    return out;
}

// Keeps one tuning and one stage across run calls, so the channels' last bends and the keys of
// sounding notes carry from one block to the next.
struct StageFixture
{
    StageFixture (const juce::String& preset, int tonic = 0)
    {
        tuning.setTuning (findTuningPreset (preset)->cents, tonic, preset);
        tuning.enabled = true;
    }

    std::vector<Event> run (std::initializer_list<std::pair<int, juce::MidiMessage>> input, bool active = true, double range = 2.0)
    {
        juce::MidiBuffer midi;
        for (const auto& [sample, message] : input)
            midi.addEvent (message, sample);
        // The stage rewrites the buffer in place, so the events read back are its output.
        stage.process (midi, active, range);
        return eventsOf (midi);
    }

    CorvalinTuning tuning;
    TuningOutputStage stage { tuning };
};

using M = juce::MidiMessage;
} // namespace

// The note-on at 30 needs the same bend as the one at 20, which is still the channel's last bend,
// so no bend is sent before it.
TEST (TuningOutputStage, BendsPrecedeRetunedNotesOnlyWhenTheChannelNeedsAnother)
{
    StageFixture f ("Harmonic");
    EXPECT_EQ (f.run ({ { 0, M::noteOn (1, 64, (juce::uint8) 100) },
                        { 10, M::noteOn (1, 70, (juce::uint8) 100) },
                        { 20, M::noteOn (1, 64, (juce::uint8) 100) },
                        { 30, M::noteOn (1, 64, (juce::uint8) 100) } }),
               (std::vector<Event> { { 0, "bend1/7631" }, { 0, "on1/64" },
                                     { 10, "bend1/6914" }, { 10, "on1/70" },
                                     { 20, "bend1/7631" }, { 20, "on1/64" },
                                     { 30, "on1/64" } }));
}

// Key 67 in 7-EDO plays on key 62 with bend 7022, and the note-off goes to 62 even after the
// tuning returns to standard cents.
TEST (TuningOutputStage, NoteOffLeavesOnTheKeyItsNoteOnUsedEvenAfterTheTuningChanged)
{
    StageFixture f ("7-EDO");
    EXPECT_EQ (f.run ({ { 5, M::noteOn (1, 67, (juce::uint8) 90) } }),
               (std::vector<Event> { { 5, "bend1/7022" }, { 5, "on1/62" } }));

    f.tuning.setStandardCents();
    EXPECT_EQ (f.run ({ { 3, M::noteOff (1, 67) } }), (std::vector<Event> { { 3, "off1/62" } }));
}

TEST (TuningOutputStage, MpeRangeAndIncomingBendsAreRespected)
{
    StageFixture f ("7-EDO");
    // With a 48-semitone range the same correction is a much smaller step from the centre, 8143
    // here against 7022 at a range of 2.
    EXPECT_EQ (f.run ({ { 0, M::noteOn (1, 67, (juce::uint8) 90) } }, true, 48.0),
               (std::vector<Event> { { 0, "bend1/8143" }, { 0, "on1/62" } }));

    // An incoming bend on channel 2 becomes that channel's last bend; a note needing the same
    // bend sends none.
    EXPECT_EQ (f.run ({ { 0, M::pitchWheel (2, 7022) }, { 1, M::noteOn (2, 67, (juce::uint8) 90) } }),
               (std::vector<Event> { { 0, "bend2/7022" }, { 1, "on2/62" } }));
}

// The reset is raised when the tuning goes off, so it goes out with the next block, active or
// not; it is not kept for the next time the tuning is switched on.
TEST (TuningOutputStage, PendingResetSilencesEveryChannelWithTheNextBlock)
{
    StageFixture f ("Harmonic");
    f.tuning.resetPending = true;

    const auto events = f.run ({ { 4, M::noteOn (1, 60, (juce::uint8) 90) } }, false);
    // Sixteen All Notes Off controllers at sample 0, one for each channel 1 to 16, then the
    // note-on unchanged because the stage is inactive.
    ASSERT_EQ (events.size(), 17u);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ (events[(size_t) c], (Event { 0, "cc" + juce::String (c + 1) + "/123" }));
    EXPECT_EQ (events[16], (Event { 4, "on1/60" }));
    EXPECT_FALSE (f.tuning.resetPending.load());
    // The flag was cleared, so the next block sends no reset.
    EXPECT_TRUE (f.run ({}, true).empty());
}

TEST (TuningOutputStage, BendReturnsToCentreOnceTheLastRetunedNoteEnds)
{
    StageFixture f ("Harmonic");
    f.run ({ { 0, M::noteOn (1, 64, (juce::uint8) 90) }, { 0, M::noteOn (1, 76, (juce::uint8) 90) } });

    // Tuning switched off: the retuned notes still end on their keys, and the bend goes back
    // to the centre after the last of them.
    EXPECT_EQ (f.run ({ { 2, M::noteOff (1, 64) } }, false), (std::vector<Event> { { 2, "off1/64" } }));
    // The centring bend follows only the last retuned note-off on the channel; the first note-off
    // at 2 sent none.
    EXPECT_EQ (f.run ({ { 7, M::noteOff (1, 76) } }, false),
               (std::vector<Event> { { 7, "off1/76" }, { 7, "bend1/8192" } }));
    // lastPitchBend is indexed from zero, so element 0 is MIDI channel 1.
    EXPECT_EQ (f.tuning.lastPitchBend[0], 8192);
    EXPECT_TRUE (f.run ({}, false).empty());
}

TEST (TuningOutputStage, UntunedNoteOnABentChannelResetsTheBendFirst)
{
    StageFixture f ("Harmonic");
    f.run ({ { 0, M::noteOn (1, 64, (juce::uint8) 90) } });
    // An untuned note on a channel still bent from key 64 is preceded by a centring bend.
    EXPECT_EQ (f.run ({ { 3, M::noteOn (1, 50, (juce::uint8) 90) } }, false),
               (std::vector<Event> { { 3, "bend1/8192" }, { 3, "on1/50" } }));
    // The channel is already centred, so neither note-off sends a bend.
    EXPECT_EQ (f.run ({ { 5, M::noteOff (1, 64) }, { 6, M::noteOff (1, 50) } }, false),
               (std::vector<Event> { { 5, "off1/64" }, { 6, "off1/50" } }));
}

TEST (TuningOutputStage, ReportsAChangedConfiguration)
{
    StageFixture f ("Harmonic");
    // The first call reports a change; asking again with the same state reports none.
    EXPECT_TRUE (f.stage.configurationChanged (true, 2.0));
    EXPECT_FALSE (f.stage.configurationChanged (true, 2.0));
    EXPECT_TRUE (f.stage.configurationChanged (true, 48.0));
    f.tuning.setTonic (3);
    EXPECT_TRUE (f.stage.configurationChanged (true, 48.0));
    // Going inactive is itself a change, though the tonic is the same.
    EXPECT_TRUE (f.stage.configurationChanged (false, 48.0));
    f.tuning.setTonic (5);
    EXPECT_FALSE (f.stage.configurationChanged (false, 48.0)); // inactive: nothing retunes
}
