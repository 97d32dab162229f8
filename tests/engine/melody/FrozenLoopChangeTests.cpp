// The frozen accompaniment loop meeting a change of the harmony: new chords at the same tonic,
// and a new division count.
#include "music/Identifiers.h"
#include "support/EngineFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
constexpr double sixteenth = 5512.5; // one division at 120 bpm and 44.1 kHz
constexpr int blockSize = 512;

// "overtone_1" has the chords {0, 7}, {4, 10} and {2}; its grid's bottom row is the first.
juce::String cellsFor (const std::vector<int>& chordOfDivision)
{
    juce::StringArray rows;
    for (int row = 0; row < 3; ++row)
    {
        juce::String text;
        for (auto chord : chordOfDivision)
            text << (chord == 2 - row ? "1" : "0");
        rows.add (text);
    }
    return rows.joinIntoString (",");
}

// The pitch value that selects `note` among the Cs and Gs from 24 to 108 (fifteen notes).
float valueFor (int note)
{
    const int notes[] = { 24, 31, 36, 43, 48, 55, 60, 67, 72, 79, 84, 91, 96, 103, 108 };
    for (int i = 0; i < 15; ++i)
        if (notes[i] == note)
            return ((float) i + 0.5f) / 15.0f;
    return -1.0f;
}

// Plays one pass of `divisions` divisions from a cycle start; returns the note struck on each
// division that sounded.
std::map<int, int> playPass (EngineFixture& f, int divisions)
{
    const auto from = f.position;
    const auto length = (std::int64_t) std::llround (divisions * sixteenth);
    const auto firstEvent = f.events.size();
    f.runSamples (length, blockSize);

    std::map<int, int> notes;
    for (auto i = firstEvent; i < f.events.size(); ++i)
        if (const auto& e = f.events[i]; e.message.isNoteOn())
            notes[(int) std::lround ((double) (e.time - from) / sixteenth)] = e.message.getNoteNumber();
    return notes;
}

std::vector<int> storedPattern (MelodyProcessor& engine)
{
    const auto state = engine.createFrozenState();
    std::vector<int> pattern;
    for (const auto& note : state.getChildWithName (IDs::FrozenCorvalinNotes))
        pattern.push_back ((int) note.getProperty ("pitch", -2));
    return pattern;
}

std::map<int, int> soundingOf (const std::vector<int>& pattern)
{
    std::map<int, int> notes;
    for (int d = 0; d < (int) pattern.size(); ++d)
        if (pattern[(size_t) d] >= 0)
            notes[d] = pattern[(size_t) d];
    return notes;
}

juce::String mutedWhereSilent (const std::vector<int>& pattern)
{
    juce::String muted;
    for (auto note : pattern)
        muted << (note < 0 ? "1" : "0");
    return muted;
}

// Sixteen divisions on {0, 7} play `notes` (-1: a muted, silent division); after one pass the
// loop is frozen at the cycle start.
void freezePattern (EngineFixture& f, const std::vector<int>& notes)
{
    f.setUpGrid ("16", "1111", "(2)x8");
    f.setParameter (f.parameters.corvalinDensity, 100);
    f.setParameter (f.parameters.corvalinNovelty, 0);
    for (size_t d = 0; d < notes.size(); ++d)
        if (notes[d] >= 0)
            f.engine->oneShotDivisionPitch[d] = valueFor (notes[d]);
    f.setTreeProperty (IDs::mutedColumns, mutedWhereSilent (notes));
    f.start();
    f.runSamples ((std::int64_t) std::llround (16 * sixteenth), blockSize);
    ASSERT_EQ (f.divisionNotes(), notes);

    f.setGenerate (false);
}
} // namespace

// New chords at the same tonic: a division whose chord changed moves to the note of its new
// chord nearest to its old one (24 to 108; of two equally near, the chord's first pitch class);
// the loop plays it, stores it and hands its pitch to the division's slider.
TEST (FrozenLoopChange, NewChordsAtTheSameTonicMoveEachDivisionToTheNearestNoteOfItsChord)
{
    struct Division
    {
        int note;     // frozen
        int chord;    // its new chord
        int expected; // after the change
    };
    const std::vector<Division> divisions {
        { 60, 1, 58 },   // Bb 58 is nearer than E 64
        { 67, 1, 64 },   // E 64 and Bb 70 equally near: E comes first in the chord
        { 55, 2, 50 },
        { 72, 2, 74 },
        { 24, 1, 28 },   // Bb 22 lies below the lowest note
        { 108, 2, 98 },  // D 110 lies above the highest
        { 48, 0, 48 },   // same chord: stays
        { -1, 2, -1 },   // silent: stays silent
        { 79, 0, 79 }, { 31, 1, 28 }, { 96, 2, 98 }, { 43, 0, 43 },
        { 84, 1, 82 }, { 103, 2, 98 }, { 36, 1, 34 }, { 91, 0, 91 },
    };

    std::vector<int> frozen, chords, expected;
    for (const auto& d : divisions)
    {
        frozen.push_back (d.note);
        chords.push_back (d.chord);
        expected.push_back (d.expected);
    }

    EngineFixture f;
    ASSERT_NO_FATAL_FAILURE (freezePattern (f, frozen));
    ASSERT_EQ (playPass (f, 16), soundingOf (frozen));

    f.setShared (IDs::cellStates, cellsFor (chords));
    EXPECT_EQ (playPass (f, 16), soundingOf (expected)) << "the first frozen pass after the change";
    EXPECT_EQ (f.divisionNotes(), expected);
    EXPECT_EQ (storedPattern (*f.engine), expected);

    // An unrelated refresh before the sliders have heard of the new notes keeps them.
    f.setParameter (f.parameters.velocityRangeBottom, 50);
    EXPECT_EQ (playPass (f, 16), soundingOf (expected)) << "after a refresh";

    // The sliders hear of the new notes on the message thread's timer, late on a loaded machine.
    EXPECT_TRUE (pumpUntil ([&] { return f.pitchesWrittenBack (expected); }));
    for (int d = 0; d < 16; ++d)
        if (expected[(size_t) d] >= 0)
            EXPECT_FLOAT_EQ (f.parameters.divisionPitch[(size_t) d]->get(), f.engine->getDivisionPitchValue (d, expected[(size_t) d])) << "division " << d;

    f.setGenerate (true);
    EXPECT_EQ (playPass (f, 16), soundingOf (expected)) << "unfrozen, without pitch variance";
}

// A new division count: the frozen pattern repeats to fill it (or is cut to it), and the loop
// plays what it stores, on the new divisions too.
TEST (FrozenLoopChange, NewDivisionCountRepeatsTheFrozenPatternToFillIt)
{
    const std::vector<int> frozen { 60, 67, -1, 72, 55, 48, 79, -1, 84, 43, 36, 91, 31, 96, 103, 24 };

    for (const int count : { 24, 40, 12 })
    {
        SCOPED_TRACE (count);
        EngineFixture f;
        ASSERT_NO_FATAL_FAILURE (freezePattern (f, frozen));
        ASSERT_EQ (playPass (f, 16), soundingOf (frozen));

        std::vector<int> expected;
        for (int d = 0; d < count; ++d)
            expected.push_back (frozen[(size_t) (d % 16)]);

        f.setShared (IDs::cellStates, cellsFor (std::vector<int> ((size_t) count, 0)));
        f.setShared (IDs::divisions, juce::String (count));
        f.setShared (IDs::clave, "(2)x" + juce::String (count / 2));
        EXPECT_EQ (f.divisionNotes(), frozen) << "nothing changes before the next block";

        EXPECT_EQ (playPass (f, count), soundingOf (expected));
        EXPECT_EQ (f.divisionNotes(), expected);
        EXPECT_EQ (storedPattern (*f.engine), expected);
        EXPECT_EQ (playPass (f, count), soundingOf (expected)) << "the second pass";

        EXPECT_TRUE (pumpUntil ([&] { return f.pitchesWrittenBack (expected); }));
        f.setTreeProperty (IDs::mutedColumns, mutedWhereSilent (expected)); // unfrozen, they would draw notes
        f.setGenerate (true);
        EXPECT_EQ (playPass (f, count), soundingOf (expected)) << "unfrozen";
    }
}
