/*
 * Checks how shared-state and tree changes reach the engine. They apply at the next processed
 * block, and text that parses to the same flags sends no command. A command refused by a full
 * queue is sent again by the engine's timer. A tonic taken from MIDI input transposes the chords
 * and is reported back through `pendingMidiTonic`.
 */
#include "music/Identifiers.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
// Tree property name for the muted-column flags, set as text like the other patterns.
const juce::Identifier mutedColumnsId { "mutedColumns" };
}

TEST (EngineInputs, StateChangesReachTheEngineAtTheNextBlock)
{
    EngineFixture f;
    f.setUpGrid ("8", "212", "(332)x1");
    f.setShared (IDs::tempoMultiplier, "4/3");
    f.setTreeProperty (IDs::accentPattern, "10x1");
    // One 64-sample block is enough for every change above to be applied.
    f.runBlock (64);

    EXPECT_NEAR (f.tempoMultiplier(), 4.0 / 3.0, 1.0e-12);
    EXPECT_EQ (f.pulseOnsets().size(), 3u);
    // "(332)x1" is the groups 3, 3 and 2, so the onsets fall on divisions 0, 3 and 6 of eight.
    EXPECT_EQ (f.claveOnsets(), (std::vector<bool> { true, false, false, true, false, false, true, false }));
    EXPECT_EQ (f.accentPattern(), (std::vector<bool> { true, false, false, true }));
    ASSERT_EQ (f.chordSequence().size(), 8u);
    // Under tonic 0 the first division's chord holds pitch classes 0 and 7; the MIDI test below
    // expects both moved up by 2.
    EXPECT_EQ (f.chordSequence()[0], (std::vector<int> { 0, 7 }));
}

TEST (EngineInputs, UnchangedValuesSendNoCommand)
{
    EngineFixture f;
    f.setUpGrid ("8", "212", "332");
    f.setTreeProperty (mutedColumnsId, "101");
    f.runBlock (64);
    // This block takes in the setup's commands, so the count below starts from zero.
    EXPECT_EQ (f.discardWaitingCommands(), 0);

    f.setShared (IDs::clave, "(332)x1");        // same flags
    f.setShared (IDs::bpm, 90);                  // an atomic, not a command
    f.setShared (IDs::tempoMultiplier, "2");     // an atomic, not a command
    f.setTreeProperty (mutedColumnsId, "1x1"); // same flags
    f.setTreeProperty (IDs::accentPattern, "");  // still no accents
    EXPECT_EQ (f.discardWaitingCommands(), 0);

    f.setShared (IDs::swing, "111");
    f.setShared (IDs::tonic, 2);
    // Only the swing and the tonic change what the engine holds, so exactly two commands wait.
    EXPECT_EQ (f.discardWaitingCommands(), 2);
}

TEST (EngineInputs, RefusedCommandArrivesWithoutAnotherChange)
{
    EngineFixture f;
    f.setUpGrid ("8", "212", "332");
    f.runBlock (64);

    // These 127 tie commands fill the queue, so the accent command below finds no room.
    for (int i = 0; i < 127; ++i)
        ASSERT_TRUE (f.commandQueueAccepts (TiePattern {}));

    f.setTreeProperty (IDs::accentPattern, "1");  // refused: the queue is full
    f.runBlock (64);
    EXPECT_TRUE (f.accentPattern().empty());

    // No further change: the engine's message-thread timer sends it again by itself.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    // The accent pattern only arrives at this block, resent by the timer while the dispatch loop
    // ran.
    f.runBlock (64);
    EXPECT_EQ (f.accentPattern(), (std::vector<bool> { true }));
}

TEST (EngineInputs, MidiTonicMovesTheChordsAndIsReportedBack)
{
    EngineFixture f;
    f.setUpGrid ("8", "1111", "332");
    f.runBlock (64);
    // The third argument, 2, is a tonic taken from MIDI input for this block.
    f.runBlock (64, nullptr, 2);

    // `exchange(-1)` reads the reported tonic and clears it, so the last check can tell whether a
    // repeat reports it again.
    EXPECT_EQ (f.engine->pendingMidiTonic.exchange (-1), 2);
    ASSERT_EQ (f.chordSequence().size(), 8u);
    // The chord {0, 7} moves up by the tonic, 2, to {2, 9}.
    EXPECT_EQ (f.chordSequence()[0], (std::vector<int> { 2, 9 }));

    f.runBlock (64, nullptr, 2); // the same tonic again changes nothing
    EXPECT_EQ (f.engine->pendingMidiTonic.load(), -1);
}
