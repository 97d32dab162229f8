/*
 * Tests two pieces of the CLAP layer. ClapEventOutbox sits between the plug-in and the host's
 * output queue: beginBlock hands out the list the plug-in pushes into for the block. A note-off
 * the host refuses is held and pushed again at the start of a later block, while a refused note-on
 * is only counted as dropped. ClapMidiConversion turns note and MIDI events into MIDI bytes, or
 * into nothing.
 */
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "platform/clap/ClapEventOutbox.h"
#include "platform/clap/ClapMidiConversion.h"

#include <vector>

namespace
{
// A host queue that refuses everything while full is set.
struct HostQueue
{
    // While full is set, the queue refuses every push, standing in for a host whose output list
    // has no room.
    bool full = false;
    std::vector<clap_event_note> accepted;
    // The ctx field points back at this struct so the captureless lambda can reach its state, so a
    // copy of a HostQueue would still push into the original.
    clap_output_events list { this, [] (const clap_output_events* l, const clap_event_header* e) {
                                 auto& me = *static_cast<HostQueue*> (l->ctx);
                                 if (me.full)
                                     return false;
                                 // The event is copied as a clap_event_note, since these tests
                                 // push only note events.
                                 me.accepted.push_back (*reinterpret_cast<const clap_event_note*> (e));
                                 return true;
                             } };
};
} // namespace

TEST (ClapEventOutbox, RefusedNoteOffGoesOutAtTheStartOfTheNextBlock)
{
    HostQueue host;
    ClapEventOutbox outbox;

    // beginBlock takes the host's list for this block and returns the list the plug-in should push
    // into.
    auto* out = outbox.beginBlock (&host.list);
    ASSERT_NE (out, nullptr);
    host.full = true;
    const auto off = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_OFF, 300, 1, 64, 0.0);
    const auto on = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, 310, 1, 65, 1.0);
    // A refused note-off is kept by the outbox, so heldCount becomes 1, but try_push still reports
    // false.
    EXPECT_FALSE (out->try_push (out, &off.header));
    EXPECT_FALSE (out->try_push (out, &on.header));
    EXPECT_EQ (outbox.heldCount(), 1u);
    EXPECT_EQ (outbox.takeDroppedCount(), 1u); // the note-on is reported, not retried

    // Still refused: still held.
    outbox.beginBlock (&host.list);
    // At each beginBlock the outbox tries the held note-off again; the host refuses it once more,
    // so it stays held.
    EXPECT_EQ (outbox.heldCount(), 1u);

    host.full = false;
    // Once the host accepts, beginBlock flushes the held note-off before it returns the block's
    // list.
    out = outbox.beginBlock (&host.list);
    EXPECT_EQ (outbox.heldCount(), 0u);
    ASSERT_EQ (host.accepted.size(), 1u);
    EXPECT_EQ (host.accepted[0].header.type, CLAP_EVENT_NOTE_OFF);
    // The note-off was pushed at time 300, but it goes out at 0, the first sample of the new
    // block.
    EXPECT_EQ (host.accepted[0].header.time, 0u);
    EXPECT_EQ (host.accepted[0].key, 64);

    const auto next = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, 5, 0, 60, 0.5);
    // With nothing held, new events reach the host at once.
    EXPECT_TRUE (out->try_push (out, &next.header));
    EXPECT_EQ (host.accepted.size(), 2u);
}

// toMidi returns how many bytes it wrote, and 0 for an event it does not turn into MIDI.
TEST (ClapMidiConversion, NotesAndMidiBecomeMidiBytes)
{
    uint8_t bytes[3] {};
    const auto on = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, 0, 3, 61, 0.5);
    ASSERT_EQ (ClapMidiConversion::toMidi (on.header, bytes), 3);
    // The status byte is note-on 0x90 plus channel 3.
    EXPECT_EQ (bytes[0], 0x93);
    EXPECT_EQ (bytes[1], 61);
    EXPECT_EQ (bytes[2], 64); // 63.5 rounds to even

    auto wildcard = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_OFF, 0, -1, -1, 0.0);
    // A wildcard key of -1 has no MIDI form, so no bytes are written.
    EXPECT_EQ (ClapMidiConversion::toMidi (wildcard.header, bytes), 0);
    wildcard.key = 70;
    ASSERT_EQ (ClapMidiConversion::toMidi (wildcard.header, bytes), 3);
    EXPECT_EQ (bytes[0], 0x80); // a wildcard channel is taken as the first

    auto midi = makeMidi (0, 0x91, 60, 100);
    ASSERT_EQ (ClapMidiConversion::toMidi (midi.header, bytes), 3);
    EXPECT_EQ (bytes[0], 0x91);
    midi.data[0] = 0xc2; // program change is two bytes
    // The count follows the status byte, so the stale third data byte is left out.
    EXPECT_EQ (ClapMidiConversion::toMidi (midi.header, bytes), 2);
    midi.data[0] = 0x40; // running status without a status byte
    EXPECT_EQ (ClapMidiConversion::toMidi (midi.header, bytes), 0);

    clap_event_param_value param {};
    param.header = { sizeof (param), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    // A parameter value has no MIDI form.
    EXPECT_EQ (ClapMidiConversion::toMidi (param.header, bytes), 0);
}
