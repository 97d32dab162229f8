/*
 * Tests the generated loop on channel 1: when notes start and end, including ties and the 80% tie
 * length; stopping, restarting and the output switch; MIDI pass-through; and the clave floor at
 * density zero. It also covers freezing the loop and transposing a frozen loop, which the engine
 * later writes back to the division pitch parameters. Further tests cover the per-division note
 * lists and check that lists built on the message thread, lists built by the block and rehearsed
 * first blocks all play identical notes. Most tests use a sixteen-division grid at full density,
 * built by `setUpLoop`.
 */
#include "NoteBalance.h"
#include "music/Identifiers.h"
#include "support/EngineFixture.h"
#include "support/MessagePump.h"
#include "support/MelodyTestAccess.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
// 120 bpm is two beats a second, so 44100 / 8 gives 5512.5 samples per sixteenth.
constexpr double sixteenth = 5512.5; // at 120 bpm and 44.1 kHz
constexpr std::int64_t cycle = 88200; // sixteen sixteenths

// Keeps only note-ons and note-offs on one MIDI channel, in the order the fixture recorded them.
std::vector<TimedEvent> channelEvents (const EngineFixture& f, int channel)
{
    std::vector<TimedEvent> out;
    for (const auto& e : f.events)
        if (e.message.isNoteOnOrOff() && e.message.getChannel() == channel)
            out.push_back (e);
    return out;
}

// Gives text such as "5512 on 67", so a mismatch reads as time, kind and note.
juce::String describe (const TimedEvent& e)
{
    return juce::String (e.time) + (e.message.isNoteOn() ? " on " : " off ") + juce::String (e.message.getNoteNumber());
}

// Gives the first `count` channel-1 note events as text.
std::vector<juce::String> describeFirst (const EngineFixture& f, size_t count)
{
    std::vector<juce::String> out;
    for (const auto& e : channelEvents (f, 1))
        if (out.size() < count)
            out.push_back (describe (e));
    return out;
}

// The pitch value that makes a division of the "overtone_1" grid play `note` (its list is every
// C and G from 24 to 108: fifteen notes).
float valueFor (int note)
{
    // The i-th note sits in the middle of the i-th of fifteen equal slices of 0 to 1: 60 is index
    // 6, so its value is 6.5 / 15 ≈ 0.433. A note not in the list gives -1.
    const int notes[] = { 24, 31, 36, 43, 48, 55, 60, 67, 72, 79, 84, 91, 96, 103, 108 };
    for (int i = 0; i < 15; ++i)
        if (notes[i] == note)
            return ((float) i + 0.5f) / 15.0f;
    return -1.0f;
}

// Feeds every recorded event into a `NoteBalance`, for sounding-note and unmatched-off counts.
NoteBalance balanceOf (const EngineFixture& f)
{
    NoteBalance balance;
    for (const auto& e : f.events)
        balance.feed (e.message);
    return balance;
}

// Uses swing "1111" and full density, so each division of the default "16" grid plays a note.
void setUpLoop (EngineFixture& f, const juce::String& divisions = "16", const juce::String& clave = "(2)x8")
{
    f.setUpGrid (divisions, "1111", clave);
    f.setParameter (f.parameters.corvalinDensity, 100);
}
} // namespace

TEST (EngineLoop, TiedNoteEndsEightyPercentIntoTheNextPulseInALaterBlock)
{
    EngineFixture f;
    setUpLoop (f);
    // A "1" at division 0 ties its note into the next pulse.
    f.setTreeProperty (IDs::tiePattern, "1");
    f.engine->oneShotDivisionPitch[0] = valueFor (60);
    f.engine->oneShotDivisionPitch[1] = valueFor (67);
    f.start();
    // 12000 samples cover two sixteenths plus the tied note's end.
    f.runSamples (12000, 512);

    const auto events = describeFirst (f, 4);
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0], "0 on 60");
    EXPECT_EQ (events[1], "5512 on 67");
    // 5512 × 0.8 is 4409.6, truncated to 4409, so the tied note ends at 9921, inside a later block
    // than the one that started the next note.
    EXPECT_EQ (events[2], juce::String (5512 + (int) (5512.0f * 0.8f)) + " off 60"); // 9921, block 19
    EXPECT_EQ (events[3], "11025 off 67");
}

TEST (EngineLoop, TieIntoTheSamePitchHoldsTheNote)
{
    EngineFixture f;
    setUpLoop (f);
    f.setParameter (f.parameters.corvalinRangeTop, 60); // every division plays 60
    // Divisions 0 and 1 tie onward.
    f.setTreeProperty (IDs::tiePattern, "11");
    f.start();
    f.runSamples (25000, 441);

    // Tied into the same pitch, the single 60 spans divisions 0 to 2. It ends and is struck again
    // at division 3's onset, floor(3 × 5512.5) = 16537, with the note-off first.
    EXPECT_EQ (describeFirst (f, 4), (std::vector<juce::String> { "0 on 60", "16537 off 60", "16537 on 60", "22050 off 60" }));
    EXPECT_EQ (balanceOf (f).unmatchedOffs, 0);
}

TEST (EngineLoop, StopAndStartBetweenTwoBlocksEndsTheSoundingNote)
{
    EngineFixture f;
    setUpLoop (f);
    f.setParameter (f.parameters.corvalinRangeTop, 60);
    f.start();
    // Six blocks of 500 leave the position at 3000, inside the first note.
    f.runSamples (3000, 500);
    f.stop();
    f.start();
    f.runBlock (500);

    // The note from sample 0 is ended at 3000, before the restart's first note-on at the same
    // sample.
    EXPECT_EQ (describeFirst (f, 3), (std::vector<juce::String> { "0 on 60", "3000 off 60", "3000 on 60" }));
}

TEST (EngineLoop, OutputSwitchSilencesAtOnceAndTheLoopReturnsAtTheCycleStart)
{
    EngineFixture f;
    setUpLoop (f);
    f.start();
    f.runSamples (30000, 512);
    // At full density one loop note is sounding at this point.
    ASSERT_EQ (balanceOf (f).sounding, 1);

    f.setTreeProperty (IDs::melodyOutput, true);
    f.runBlock (512);
    EXPECT_EQ (balanceOf (f).sounding, 0);
    // Where the switch took effect, at the end of the block that applied it.
    const auto switchedAt = f.position;
    f.runSamples (cycle, 512);
    for (const auto& e : channelEvents (f, 1))
        EXPECT_FALSE (e.time >= switchedAt && e.message.isNoteOn()) << describe (e);

    f.setTreeProperty (IDs::melodyOutput, false);
    // Turning the output back is not immediate: the loop's next note waits for a cycle boundary,
    // checked below.
    const auto backAt = f.position;
    f.runSamples (2 * cycle, 512);
    std::int64_t firstOn = -1;
    for (const auto& e : channelEvents (f, 1))
        if (e.time >= backAt && e.message.isNoteOn() && firstOn < 0)
            firstOn = e.time;
    ASSERT_GE (firstOn, 0);
    // The first note-on after the switch back lands on a multiple of 88200, a cycle start.
    EXPECT_EQ (firstOn % cycle, 0);
    EXPECT_EQ (balanceOf (f).unmatchedOffs, 0);
}

TEST (EngineLoop, IncomingMidiPassesThroughOnEveryChannel)
{
    EngineFixture f;
    setUpLoop (f);
    juce::MidiBuffer input;
    for (int channel = 1; channel <= 16; ++channel)
        input.addEvent (juce::MidiMessage::noteOn (channel, 40 + channel, (juce::uint8) 100), 10);
    // One controller on channel 16 at sample 20, to check that non-note messages pass through as
    // well.
    input.addEvent (juce::MidiMessage::controllerEvent (16, 7, 99), 20);

    // -1 means no MIDI tonic; `input` is the block's incoming MIDI.
    const auto out = f.runBlock (256, nullptr, -1, input);
    std::set<int> channels;
    int controllers = 0;
    for (const auto metadata : out)
    {
        const auto m = metadata.getMessage();
        // Counts a channel only when its note number and sample position arrive unchanged.
        if (m.isNoteOn() && m.getNoteNumber() == 40 + m.getChannel() && metadata.samplePosition == 10)
            channels.insert (m.getChannel());
        controllers += m.isController() ? 1 : 0;
    }
    EXPECT_EQ (channels.size(), 16u);
    // Exactly one controller, the one sent in: the engine adds none.
    EXPECT_EQ (controllers, 1);
}

TEST (EngineLoop, ClaveOnsetsSoundAtDensityZero)
{
    EngineFixture f;
    f.setUpGrid ("8", "1111", "332");
    f.setParameter (f.parameters.corvalinDensity, 0);
    f.start();
    f.runSamples (4 * 44100, 512);

    const auto times = f.noteOnTimes();
    // Four seconds at 120 bpm is eight beats, and each two-beat pass of "332" has three onsets.
    ASSERT_EQ (times.size(), 3u * 4u); // four passes of two beats
    for (auto t : times)
    {
        // Rounds the time to a sixteenth and takes it modulo 8: t = 16537 gives 2.9998, which
        // rounds to division 3.
        const auto division = (int) std::llround ((double) t / sixteenth) % 8;
        EXPECT_TRUE (division == 0 || division == 3 || division == 6) << t;
    }
}

TEST (EngineLoop, CrossedRangeIsReadInOrder)
{
    EngineFixture f;
    setUpLoop (f);
    // Both ranges are given with the bottom above the top.
    f.setParameter (f.parameters.corvalinRangeBottom, 72);
    f.setParameter (f.parameters.corvalinRangeTop, 60);
    f.setParameter (f.parameters.velocityRangeBottom, 100);
    f.setParameter (f.parameters.velocityRangeTop, 0);
    f.setParameter (f.parameters.corvalinNovelty, 100);
    f.start();
    f.runSamples (cycle, 512);

    const auto events = channelEvents (f, 1);
    ASSERT_FALSE (events.empty());
    for (const auto& e : events)
        if (e.message.isNoteOn())
        {
            EXPECT_TRUE (e.message.getNoteNumber() >= 60 && e.message.getNoteNumber() <= 72) << describe (e);
            EXPECT_EQ (e.message.getVelocity(), 1); // the lower velocity, 0, would end the note
        }
}

TEST (EngineLoop, FrozenLoopRepeatsItsPattern)
{
    EngineFixture f;
    setUpLoop (f);
    // Half density leaves some divisions silent; `divisionNotes` holds a negative value for those.
    f.setParameter (f.parameters.corvalinDensity, 50);
    f.setParameter (f.parameters.corvalinNovelty, 100);
    f.start();
    f.runSamples (2 * cycle, 512);

    f.setGenerate (false);
    const auto frozenAt = f.position; // a cycle start
    ASSERT_EQ (frozenAt % cycle, 0);
    // The frozen notes, one per division, with negative values for silent divisions.
    const auto pattern = f.divisionNotes();
    f.runSamples (3 * cycle, 512);

    // Pass index mapped to the (offset in the cycle, note) pairs of that pass's note-ons.
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, int>>> passes;
    for (const auto& e : channelEvents (f, 1))
        if (e.time >= frozenAt && e.message.isNoteOn())
            passes[(e.time - frozenAt) / cycle].push_back ({ (e.time - frozenAt) % cycle, e.message.getNoteNumber() });

    ASSERT_EQ (passes.size(), 3u);
    EXPECT_EQ (passes[0], passes[1]);
    EXPECT_EQ (passes[1], passes[2]);
    int sounding = 0;
    for (auto note : pattern)
        sounding += note >= 0 ? 1 : 0;
    // Each division with a note of 0 or more plays exactly once a pass.
    EXPECT_EQ ((int) passes[0].size(), sounding);
    // Replaying a frozen loop leaves its stored notes unchanged.
    EXPECT_EQ (f.divisionNotes(), pattern);
}

TEST (EngineLoop, EmptyDivisionsFollowTheLoop)
{
    EngineFixture f;
    // Before any grid is set up, no division is reported empty.
    EXPECT_TRUE (f.engine->getEmptyDivisions().empty());

    f.setUpGrid ("4", "1111", "22");
    f.setParameter (f.parameters.corvalinDensity, 0);
    f.setParameter (f.parameters.corvalinRhythmicTension, 0);
    f.setTreeProperty (juce::Identifier ("mutedColumns"), "0010");
    f.start();
    f.runSamples (22050, 512);
    // Clave "22" has onsets at divisions 0 and 2, and at density 0 only those may play. The flag
    // at position 2 of "0010" mutes division 2, so only division 0 is not empty.
    EXPECT_EQ (f.engine->getEmptyDivisions(), (std::vector<bool> { false, true, true, true }));
}

// The transposed loop also reaches the parameters (through the engine's message timer), so a
// later, unrelated parameter refresh does not bring the old pitches back.
TEST (EngineLoop, TonicUpAFifthMovesTheFrozenLoopAFourthDown)
{
    EngineFixture f;
    setUpLoop (f);
    f.start();
    f.runSamples (cycle, 512);
    f.setGenerate (false);
    const auto pattern = f.divisionNotes();

    // A tonic of 7 moves each frozen note down 5 semitones, as the checks below expect.
    f.setShared (IDs::tonic, 7);
    f.runSamples (cycle / 4, 512);
    // Runs the message loop for 60 ms, so the engine's timer can write the transposed pitches to
    // the parameters.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    // A change unrelated to pitch, which makes the engine refresh from the parameters.
    f.setParameter (f.parameters.corvalinDensity, 30);
    const auto changedAt = f.position;
    f.runSamples (cycle, 512);

    ASSERT_EQ (f.divisionNotes().size(), pattern.size());
    std::set<int> expected;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        // Silent divisions keep their negative value; sounding ones drop by 5.
        EXPECT_EQ (f.divisionNotes()[i], pattern[i] < 0 ? pattern[i] : pattern[i] - 5) << i;
        if (pattern[i] >= 0)
            expected.insert (pattern[i] - 5);
    }

    std::set<int> played;
    for (const auto& e : channelEvents (f, 1))
        if (e.time >= changedAt && e.message.isNoteOn())
            played.insert (e.message.getNoteNumber());
    EXPECT_EQ (played, expected);
}

namespace
{
// One pass of the loop from a cycle start; the first block may carry a tonic from MIDI input.
std::vector<int> playPass (EngineFixture& f, int midiTonic = -1)
{
    // Index of the first event recorded in this pass.
    const auto from = f.events.size();
    for (std::int64_t done = 0; done < cycle; done += 512)
        f.runBlock ((int) std::min<std::int64_t> (512, cycle - done), nullptr, done == 0 ? midiTonic : -1);
    std::vector<int> notes;
    for (auto i = from; i < f.events.size(); ++i)
        if (f.events[i].message.isNoteOn())
            notes.push_back (f.events[i].message.getNoteNumber());
    return notes;
}
} // namespace

// The parameters learn a frozen transposition a timer tick later. A parameter refresh in
// between (an unrelated change) must not bring the old pitches back: in the default range a
// C at 72 moved up to 74 came back as 69.
TEST (EngineLoop, FrozenLoopKeepsItsTransposedNotesThroughUnrelatedChanges)
{
    struct Case
    {
        const char* name;
        // Tonics applied in turn, each for one pass. The tonic is absolute, so the last one is the
        // whole shift from the frozen notes.
        std::vector<int> tonics; // one pass each, without a timer tick
        bool fromMidi;
    };
    const Case cases[] { { "tonic +2", { 2 }, false },
                         { "tonic +2 from MIDI input", { 2 }, true },
                         { "tonic +2, then +3 more", { 2, 5 }, false } };

    for (const auto& c : cases)
    {
        EngineFixture f;
        setUpLoop (f);
        f.setParameter (f.parameters.corvalinNovelty, 100);
        f.start();
        // Two generated passes before freezing.
        playPass (f);
        playPass (f);
        f.setGenerate (false);
        const auto frozen = f.divisionNotes();
        ASSERT_EQ (frozen.size(), 16u);
        // Needs a 72 in the frozen pattern, the case that showed the old pitches coming back.
        ASSERT_TRUE (std::find (frozen.begin(), frozen.end(), 72) != frozen.end()) << "the pattern reaches the top of the range";

        for (auto tonic : c.tonics)
        {
            if (! c.fromMidi)
                f.setShared (IDs::tonic, tonic);
            // In the MIDI case the tonic reaches the engine only through the pass's first block.
            playPass (f, c.fromMidi ? tonic : -1);
        }

        std::vector<int> transposed;
        for (auto note : frozen)
            if (note >= 0)
                transposed.push_back (note + c.tonics.back());

        f.setParameter (f.parameters.velocityRangeBottom, 50); // before the timer's tick
        EXPECT_EQ (playPass (f), transposed) << c.name << ": a refresh before the write-back";

        // Waits on the message loop until the fixture finds the current division notes written
        // back to the pitch parameters.
        EXPECT_TRUE (pumpUntil ([&] { return f.pitchesWrittenBack (f.divisionNotes()); })) << c.name;
        for (int i = 0; i < 16; ++i)
            if (const auto note = f.divisionNotes()[(size_t) i]; note >= 0)
                EXPECT_FLOAT_EQ (f.parameters.divisionPitch[(size_t) i]->get(), f.engine->getDivisionPitchValue (i, note)) << c.name << ", division " << i;

        f.setParameter (f.parameters.velocityRangeTop, 110);
        EXPECT_EQ (playPass (f), transposed) << c.name << ": a refresh after the write-back";

        // The musician's own pitch for a division still counts.
        const auto first = std::find_if (frozen.begin(), frozen.end(), [] (int n) { return n >= 0; });
        const auto division = (int) (first - frozen.begin());
        const auto lower = transposed.front() - 12;
        // Sets the first sounding division's own pitch parameter an octave below its transposed
        // note; the next pass must play that note first.
        f.setParameter (f.parameters.divisionPitch[(size_t) division], f.engine->getDivisionPitchValue (division, lower));
        EXPECT_EQ (playPass (f).front(), lower) << c.name;
    }
}

TEST (EngineLoop, FreezingPublishesTheLoopsPitchesOnlyForTheLoopOutput)
{
    EngineFixture f;
    setUpLoop (f);
    f.start();
    f.runSamples (cycle, 512);

    f.setTreeProperty (IDs::melodyOutput, true);
    f.setGenerate (false);
    // With the melody output selected, freezing leaves every division pitch parameter at 0.5.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (f.parameters.divisionPitch[(size_t) i]->get(), 0.5f) << i;

    f.setGenerate (true);
    f.setTreeProperty (IDs::melodyOutput, false);
    // Froze again with the loop output selected; this time the loop's notes are published.
    f.setGenerate (false);
    const auto notes = f.divisionNotes();
    ASSERT_EQ (notes.size(), 16u);
    for (int i = 0; i < 16; ++i)
        if (notes[(size_t) i] >= 0)
            EXPECT_FLOAT_EQ (f.parameters.divisionPitch[(size_t) i]->get(), f.engine->getDivisionPitchValue (i, notes[(size_t) i])) << i;
}

TEST (EngineLoop, DivisionNoteListsHoldEveryNoteOfTheChordFrom24To108InOrder)
{
    // Six chords of "heptatonic" over twelve divisions, under every tonic.
    EngineFixture f;
    // Twelve divisions in groups of four, and three-pulse clave groups.
    setUpLoop (f, "12 (4x3)", "(3)x4");
    f.setShared (IDs::harmonicTypeId, "heptatonic");
    juce::StringArray rows;
    for (int row = 0; row < 6; ++row)
    {
        juce::String cells;
        for (int d = 0; d < 12; ++d)
            cells << (d / 2 == 5 - row ? "1" : "0");
        rows.add (cells);
    }
    f.setShared (IDs::cellStates, rows.joinIntoString (","));

    for (int tonic = 0; tonic < 12; ++tonic)
    {
        f.setShared (IDs::tonic, tonic);
        f.runBlock (64);
        const auto& chords = f.chordSequence();
        ASSERT_EQ (chords.size(), 12u);
        for (int d = 0; d < 12; ++d)
        {
            std::vector<int> expected;
            // Every note from 24 to 108 whose pitch class is in the division's chord, in rising
            // order.
            for (int note = 24; note <= 108; ++note)
                for (auto pitchClass : chords[(size_t) d])
                    if (note % 12 == pitchClass)
                        expected.push_back (note);
            ASSERT_FALSE (expected.empty());

            std::vector<int> notes;
            f.engine->getDivisionNotes (d, notes);
            EXPECT_EQ (notes, expected) << "tonic " << tonic << ", division " << d;
        }
    }
}

// Chord updates arrive with note lists the message thread built; a block that finds none builds
// them itself (as it does for a tonic taken from MIDI input). The loop must play the same notes
// either way: generated, frozen (which picks its notes from the lists), under a tonic change, a
// tonic from MIDI input and a change of chords.
TEST (EngineLoop, NoteListsBuiltAheadPlayAsListsBuiltByTheBlock)
{
    EngineFixture ahead, inBlock; // one shared state: both hear the same changes
    const auto setChords = [&] (int shift)
    {
        juce::StringArray rows;
        for (int row = 0; row < 6; ++row)
        {
            juce::String cells;
            for (int d = 0; d < 12; ++d)
                cells << ((d / 2 + shift) % 6 == 5 - row ? "1" : "0");
            rows.add (cells);
        }
        ahead.setShared (IDs::cellStates, rows.joinIntoString (","));
    };
    ahead.setUpGrid ("12 (4x3)", "111", "(3)x4");
    ahead.setShared (IDs::harmonicTypeId, "heptatonic");
    setChords (0);
    for (auto* f : { &ahead, &inBlock })
    {
        f->setParameter (f->parameters.corvalinDensity, 70);
        f->setParameter (f->parameters.corvalinNovelty, 50);
        f->start();
    }

    int rebuiltByTheBlock = 0;
    const auto run = [&] (std::int64_t samples, int midiTonic = -1)
    {
        for (std::int64_t done = 0; done < samples; done += 512)
        {
            // Drops the lists the message thread prepared for `inBlock`, so its next block must
            // build them itself; the returned count adds up how often that happened.
            rebuiltByTheBlock += inBlock.dropPreparedNoteLists();
            const auto tonic = done == 0 ? midiTonic : -1;
            ahead.runBlock (512, nullptr, tonic);
            inBlock.runBlock (512, nullptr, tonic);
        }
    };

    // In order: two generated cycles, a frozen cycle, tonic 5, MIDI tonic 2, new chords, then two
    // generated cycles again.
    run (2 * cycle);
    for (auto* f : { &ahead, &inBlock })
        f->setGenerate (false);
    run (cycle);
    ahead.setShared (IDs::tonic, 5);
    run (cycle);
    run (cycle, 2);
    setChords (2);
    run (cycle);
    for (auto* f : { &ahead, &inBlock })
        f->setGenerate (true);
    run (2 * cycle);

    // The block must have built its own lists at least three times, or the comparison proves
    // little.
    EXPECT_GE (rebuiltByTheBlock, 3);
    const auto played = channelEvents (ahead, 1);
    const auto expected = channelEvents (inBlock, 1);
    ASSERT_GT (played.size(), 60u);
    ASSERT_EQ (played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ (describe (played[i]), describe (expected[i])) << i;
    EXPECT_EQ (ahead.divisionNotes(), inBlock.divisionNotes());
}

// Preparing and restoring rehearse the first block of playback on generators and lists of their
// own: an engine that rehearses before it starts and again and again while it plays plays note
// for note what an engine that never rehearses plays, in the loop (rolls, novelty, rhythmic
// tension) and in the melody.
TEST (EngineLoop, RehearsingTheFirstBlockChangesNoNote)
{
    for (const bool melody : { false, true })
    {
        EngineFixture plain, rehearsed; // one shared state
        setUpLoop (plain);
        for (auto* f : { &plain, &rehearsed })
        {
            f->setParameter (f->parameters.corvalinDensity, 80);
            f->setParameter (f->parameters.corvalinNovelty, 40);
            f->setParameter (f->parameters.corvalinRhythmicTension, 60);
            f->setTreeProperty (IDs::melodyOutput, melody);
        }

        // Gives the test access to the engine, to rehearse its first block on demand.
        MelodyTestAccess access (*rehearsed.engine);
        access.rehearseFirstBlock();
        for (auto* f : { &plain, &rehearsed })
            f->start();
        // Four cycles in 512-sample blocks: 352800 / 512 truncates to 689 blocks.
        for (int block = 0; block < 4 * (int) cycle / 512; ++block)
        {
            // Rehearses at block 0 and every seventh block after it, while playing.
            if (block % 7 == 0)
                access.rehearseFirstBlock();
            plain.runBlock (512);
            rehearsed.runBlock (512);
        }

        const auto played = rehearsed.events;
        const auto expected = plain.events;
        ASSERT_GT (expected.size(), 40u) << melody;
        ASSERT_EQ (played.size(), expected.size()) << melody;
        for (size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ (describe (played[i]) + " ch " + juce::String (played[i].message.getChannel()),
                       describe (expected[i]) + " ch " + juce::String (expected[i].message.getChannel()))
                << melody << " event " << i;
    }
}
