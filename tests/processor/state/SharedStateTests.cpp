/*
 * Tests the shared state object. Its getters read typed values out of the juce::ValueTree held in
 * the public state member, its setters write text back and stamp each change, and its derived
 * views (chord per division, chord sequence, clave groups) are computed from the stored texts on
 * every call. Several tests write to state directly to stand in for loaded or pasted documents,
 * then check what the getters make of them. The last tests cover the process-wide object from
 * getInstance, which lives while some holder keeps its shared_ptr and is handed out as one object
 * even to concurrent first requests.
 */
#include "processor/HarmonyPresetWriter.h"
#include "processor/SharedState.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

namespace
{
// Builds a CellGrid from strings, one row per string, where only '1' is a set cell, so "1x1" gives
// {true, false, true}. Rows may differ in length, which lets tests feed ragged grids that
// parseCellStates text could not easily express.
CellGrid grid (std::initializer_list<const char*> rows)
{
    CellGrid result;
    for (const auto* row : rows)
    {
        std::vector<bool> cells;
        for (const char* c = row; *c != 0; ++c)
            cells.push_back (*c == '1');
        result.push_back (cells);
    }
    return result;
}
} // namespace

// A new object starts with an empty tree of type SharedState, so every getter here returns its
// fallback rather than a stored value; the tempo multiplier falls back to the text "1" and the DAW
// tempo to 120.
TEST (SharedState, FreshTreeReadsDefaults)
{
    SharedState shared;
    EXPECT_EQ (shared.state.getType().toString(), "SharedState");
    EXPECT_EQ (shared.state.getNumProperties(), 0);
    EXPECT_EQ (shared.getTonic(), 0);
    EXPECT_EQ (shared.getBpm(), 120);
    EXPECT_EQ (shared.getTempoMultiplier(), "1");
    EXPECT_DOUBLE_EQ (shared.getDawBpm(), 120.0);
    EXPECT_EQ (shared.getNumDivisions(), 0);
    EXPECT_EQ (shared.getHarmonicType(), 0);
    EXPECT_FALSE (shared.isComplete());
    EXPECT_TRUE (shared.getCellStates().empty());
    EXPECT_TRUE (shared.getChordSequence().empty());
    EXPECT_TRUE (shared.getClaveGroups().empty());
}

// Divisions are read from the leading number of the text: "48 (16x3)" gives 48, text with no
// leading number gives 0, and a number too large for int is clamped to the int maximum instead of
// wrapping.
TEST (SharedState, DerivedNumbersFromTexts)
{
    SharedState shared;
    struct Case { const char* divisions; int expected; };
    for (const auto& c : { Case { "48 (16x3)", 48 }, Case { "12 (4x3)", 12 }, Case { "x", 0 }, Case { "", 0 },
                           Case { "64", 64 }, Case { "99999999999999", std::numeric_limits<int>::max() } })
    {
        shared.state.setProperty (IDs::divisions, c.divisions, nullptr);
        EXPECT_EQ (shared.getNumDivisions(), c.expected) << c.divisions;
    }

    // Values are set as text, the way a parsed XML document stores them; the getters must convert
    // them to int and bool.
    shared.state.setProperty (IDs::tonic, "7", nullptr);
    shared.state.setProperty (IDs::bpm, "95", nullptr);
    shared.state.setProperty (IDs::dawSync, "1", nullptr);
    EXPECT_EQ (shared.getTonic(), 7);
    EXPECT_EQ (shared.getBpm(), 95);
    EXPECT_TRUE (shared.getDawSync());
}

// An id maps to an index: custom ids give -1, unknown ids 0, known ids their place in the list. A
// tree holding only the legacy harmonicType property is still read: the upper-case name
// "HEPTATONIC" resolves to the id heptatonic, while a bare number is taken as the index directly
// and yields no id.
TEST (SharedState, HarmonicTypeFromIdAndLegacyValues)
{
    SharedState shared;
    shared.setHarmonicTypeId ("custom_1702000000000");
    EXPECT_EQ (shared.getHarmonicType(), -1);
    shared.setHarmonicTypeId ("heptatonic");
    EXPECT_EQ (shared.getHarmonicType(), 16);
    shared.setHarmonicTypeId ("overtone_1");
    EXPECT_EQ (shared.getHarmonicType(), 1);
    shared.setHarmonicTypeId ("no_such_harmony");
    EXPECT_EQ (shared.getHarmonicType(), 0);

    SharedState legacyName;
    legacyName.state.setProperty (IDs::harmonicType, "HEPTATONIC", nullptr);
    EXPECT_EQ (legacyName.getHarmonicTypeId(), "heptatonic");
    EXPECT_EQ (legacyName.getHarmonicType(), 16);

    SharedState legacyNumber;
    legacyNumber.state.setProperty (IDs::harmonicType, 3, nullptr);
    EXPECT_EQ (legacyNumber.getHarmonicTypeId(), "");
    EXPECT_EQ (legacyNumber.getHarmonicType(), 3);
}

TEST (SharedState, CellStatesTextAndChordPerDivision)
{
    // Splitting on commas keeps empty rows, so "1,,0" has three rows with the middle one empty,
    // while empty text has no rows at all.
    EXPECT_EQ (parseCellStates ("1,,0").size(), 3u);
    EXPECT_TRUE (parseCellStates ("1,,0")[1].empty());
    EXPECT_TRUE (parseCellStates ("").empty());
    // Here '1' and '9' read as set, 'x' and '0' as unset.
    EXPECT_EQ (parseCellStates ("19x0")[0], std::vector<bool> ({ true, true, false, false }));

    SharedState shared;
    shared.setCellStates ({ { true, false }, {} });
    // Each row is written back as 0/1 characters joined by commas; an empty row leaves an empty
    // segment after the comma.
    EXPECT_EQ (shared.state[IDs::cellStates].toString(), "10,");
    shared.setCellStates ({});
    EXPECT_EQ (shared.state[IDs::cellStates].toString(), "");

    // Rows are stored in reverse chord order: with 3 chords row r stands for chord 2 - r. Row 2 is
    // set in columns 0-2 and 6-9, giving 0 there, row 1 in columns 3-5, 10 and 11, giving 1, and
    // row 0 is empty.
    const auto cells = parseCellStates ("000000000000,000111000011,111000111100");
    const std::vector<int> expected { 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1 };
    EXPECT_EQ (getChordIndexPerDivision (cells, 3, 12), expected);

    // Several rows set in one column: the lowest chord index wins.
    EXPECT_EQ (getChordIndexPerDivision (grid ({ "1", "1" }), 2, 1), std::vector<int> { 0 });

    // Grids that do not fit read missing rows and cells as unset, never out of bounds.
    EXPECT_EQ (getChordIndexPerDivision (grid ({ "1" }), 3, 3), std::vector<int> ({ 2, -1, -1 }));
    // With no rows every column reads -1, the value for a column with no set cell.
    EXPECT_EQ (getChordIndexPerDivision ({}, 3, 2), std::vector<int> ({ -1, -1 }));
    // With zero chords no row stands for a chord, so set cells still give -1.
    EXPECT_EQ (getChordIndexPerDivision (grid ({ "11" }), 0, 2), std::vector<int> ({ -1, -1 }));
    // A negative division count yields no columns at all.
    EXPECT_TRUE (getChordIndexPerDivision (grid ({ "11" }), 1, -4).empty());
}

// The sequence has one entry per division holding the notes of the chord active there. A rhythmic
// displacement of d makes entry i read unrotated entry i + d, wrapping round the cycle, so 3 moves
// entry 3 to the front and -1 moves entry 11 there.
TEST (SharedState, ChordSequenceOfOvertoneSeries)
{
    SharedState shared;
    shared.setHarmonicTypeId ("overtone_1");
    shared.setDivisions ("12 (4x3)");
    shared.state.setProperty (IDs::cellStates, "000000000000,000111000011,111000111100", nullptr);
    shared.setTonic (2);

    auto sequence = shared.getChordSequence();
    ASSERT_EQ (sequence.size(), 12u);
    EXPECT_EQ (sequence[0], std::vector<int> ({ 2, 9 }));
    EXPECT_EQ (sequence[3], std::vector<int> ({ 6, 0 }));

    shared.setRhythmicDisplacement (3);
    EXPECT_EQ (shared.getChordSequence()[0], std::vector<int> ({ 6, 0 }));
    shared.setRhythmicDisplacement (-1);
    EXPECT_EQ (shared.getChordSequence()[0], sequence[11]);
    // The most negative int cannot be negated; the rotation must still reduce it into the cycle
    // and return all 12 entries.
    shared.setRhythmicDisplacement (std::numeric_limits<int>::min());
    EXPECT_EQ (shared.getChordSequence().size(), 12u);

    // A grid whose rows are shorter than the cycle plays only what it has.
    shared.setRhythmicDisplacement (0);
    shared.state.setProperty (IDs::cellStates, ",,1", nullptr);
    // Only the first column exists in ",,1", so one entry results even though 12 divisions are
    // set.
    EXPECT_EQ (shared.getChordSequence().size(), 1u);
}

TEST (SharedState, HeptatonicPresetRotation)
{
    SharedState shared;
    shared.setHarmonicTypeId ("heptatonic");
    shared.setDivisions ("48 (16x3)");
    shared.state.setProperty (IDs::cellStates,
                              "111100000000111100000000000000000000111100000000,000000000000000000000000111100000000000000000000,"
                              "000000001111000000000000000000000000000000001111,000000000000000000001111000000001111000000000000,"
                              "000011110000000000000000000000000000000000000000,000000000000000011110000000011110000000011110000",
                              nullptr);
    const auto unrotated = shared.getChordSequence();
    ASSERT_EQ (unrotated.size(), 48u);
    // With 48 divisions a displacement of 41 makes entry i read unrotated entry (i + 41) mod 48:
    // entry 0 reads 41 and entry 47 reads 40.
    shared.setRhythmicDisplacement (41);
    EXPECT_EQ (shared.getChordSequence()[0], unrotated[41]);
    EXPECT_EQ (shared.getChordSequence()[47], unrotated[40]);
}

TEST (SharedState, ClaveExpansionAndGroups)
{
    SharedState shared;
    shared.setDivisions ("32");

    // Expansion writes out "(group)xN" repeats and drops spaces; the repeated text is not cut to
    // the number of divisions, so "(2)x24" gives 24 twos although 24 twos sum to 48 pulses.
    shared.setClave ("(332)x2");
    EXPECT_EQ (shared.getExpandedClave(), "332332");
    shared.setClave ("33 222");
    EXPECT_EQ (shared.getExpandedClave(), "33222");
    shared.setClave ("(2)x24");
    EXPECT_EQ (shared.getExpandedClave(), juce::String::repeatedString ("2", 24));

    // "3322222" sums to 16 pulses, so two repeats give 14 groups summing to the 32 divisions.
    shared.setClave ("(3322222)x2");
    const auto groups = shared.getClaveGroups();
    EXPECT_EQ (groups.size(), 14u);
    EXPECT_EQ (std::accumulate (groups.begin(), groups.end(), 0), 32);

    shared.setClave ("33 33");
    // Groups are not padded to fill the cycle: four threes sum to 12 of 32 pulses.
    EXPECT_EQ (shared.getClaveGroups(), std::vector<int> ({ 3, 3, 3, 3 }));
    shared.setClave ("");
    EXPECT_TRUE (shared.getClaveGroups().empty());

    // A repeat count from typing or pasting cannot blow up the expansion.
    shared.setClave ("(2)x2000000000");
    EXPECT_LE (shared.getExpandedClave().length(), 4096);

    // No divisions chosen: no groups.
    shared.setDivisions ("");
    shared.setClave ("33");
    EXPECT_TRUE (shared.getClaveGroups().empty());
}

// With harmony, divisions and clave set, completeness still waits for a swing.
TEST (SharedState, CompletenessAndCustomHarmonies)
{
    SharedState shared;
    shared.setHarmonicTypeId ("overtone_1");
    shared.setDivisions ("12 (4x3)");
    shared.setClave ("33222");
    EXPECT_FALSE (shared.isComplete());
    shared.setSwing ("111");
    EXPECT_TRUE (shared.isComplete());

    // A user harmony whose file is gone has no chords, but is still a choice.
    shared.setHarmonicTypeId ("custom_42");
    EXPECT_EQ (shared.getNumChords(), 0);
    EXPECT_TRUE (shared.getChordSequence().empty());
    EXPECT_TRUE (shared.isComplete());

    // Custom chords are read from the saved preset on each call, so saving after the id was set is
    // picked up without setting it again. The chords come back in a different order from the one
    // passed to save.
    ASSERT_TRUE (HarmonyPresetWriter::save ("Mine", "custom_42", { { 4 }, { 0, 7 } }).wasOk());
    EXPECT_EQ (shared.getChords(), (ChordList { { 0, 7 }, { 4 } }));
    EXPECT_EQ (shared.getNumChords(), 2);
}

TEST (SharedState, SettersRespectSuppressionAndStampChanges)
{
    SharedState shared;
    shared.setTonic (3);
    // Each stamped change writes the current time in milliseconds; the test allows five seconds of
    // drift.
    const auto stamp = (juce::int64) shared.state[IDs::lastModified];
    const auto now = juce::Time::currentTimeMillis();
    EXPECT_GT (stamp, 0);
    EXPECT_LE (std::abs (now - stamp), 5000);

    // Same value: no change, no stamp.
    shared.state.setProperty (IDs::lastModified, 1, nullptr);
    shared.setTonic (3);
    EXPECT_EQ ((juce::int64) shared.state[IDs::lastModified], 1);

    // Dirty counter raised: changes go through but are not stamped, and setDirty does nothing.
    ++shared.dirtySuppressionCount;
    shared.setTonic (4);
    shared.setDirty (true);
    EXPECT_EQ (shared.getTonic(), 4);
    EXPECT_FALSE (shared.state.hasProperty (IDs::dirty));
    EXPECT_EQ ((juce::int64) shared.state[IDs::lastModified], 1);
    --shared.dirtySuppressionCount;

    // The setter counter makes setters ignore calls altogether, so neither tonic, tempo nor cells
    // change.
    ++shared.setterSuppressionCount;
    shared.setTonic (9);
    shared.setBpm (90);
    shared.setCellStates ({ { true } });
    EXPECT_EQ (shared.getTonic(), 4);
    EXPECT_EQ (shared.getBpm(), 120);
    --shared.setterSuppressionCount;

    // With both counters back at zero, setDirty sets the flag and stamps again.
    shared.setDirty (true);
    EXPECT_TRUE (shared.isDirty());
    EXPECT_GT ((juce::int64) shared.state[IDs::lastModified], 1);

    // Removal is stamped too.
    shared.state.setProperty (IDs::lastModified, 1, nullptr);
    shared.state.removeProperty (IDs::tonic, nullptr);
    EXPECT_GT ((juce::int64) shared.state[IDs::lastModified], 1);
}

// Assigning a new tree to state must move the listener that stamps changes. The test then writes
// through its own handle to the loaded tree, which shares its data with shared.state, and expects
// the stamp to appear there.
TEST (SharedState, ListenersFollowARedirectedTree)
{
    SharedState shared;
    juce::ValueTree loaded ("SharedState");
    loaded.setProperty (IDs::tonic, 5, nullptr);
    shared.state = loaded;
    EXPECT_EQ (shared.getTonic(), 5);

    // Still listening on the new tree: changes are stamped.
    loaded.setProperty (IDs::bpm, 100, nullptr);
    EXPECT_TRUE (loaded.hasProperty (IDs::lastModified));
}

TEST (SharedState, CopyAndPasteSettings)
{
    SharedState source;
    source.setHarmonicTypeId ("hexatonic_1");
    source.setDivisions ("36 (12x3)");
    source.setClave ("(3)x12");
    source.setSwing ("111");
    source.setTonic (4);

    // The text is a full XML document with header, so it can be pasted elsewhere and loaded whole.
    const auto text = source.toXmlString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SharedState "));

    SharedState target;
    target.setShaker (true);
    // Loading replaces the whole tree, so shaker, set only on the target, is gone afterwards.
    ASSERT_TRUE (target.loadFromXmlString (text));
    EXPECT_TRUE (target.isComplete());
    EXPECT_EQ (target.getTonic(), 4);
    EXPECT_FALSE (target.state.hasProperty (IDs::shaker));

    // Foreign and broken texts change nothing.
    const auto before = target.state.createCopy();
    EXPECT_FALSE (target.loadFromXmlString ("<GlobalState><SharedState tonic=\"1\"/></GlobalState>"));
    EXPECT_FALSE (target.loadFromXmlString ("this is not xml"));
    EXPECT_FALSE (target.loadFromXmlString ("<SharedState tonic=\"1"));
    EXPECT_FALSE (target.loadFromXmlString (""));
    // A document that defines entities is refused, like the broken and foreign texts above.
    EXPECT_FALSE (target.loadFromXmlString ("<!DOCTYPE x [<!ENTITY a \"&a;\">]><SharedState tonic=\"&a;\"/>"));
    EXPECT_TRUE (target.state.isEquivalentTo (before));

    // A pasted setting without "swing" removes it.
    ASSERT_TRUE (target.loadFromXmlString ("<SharedState harmonicTypeId=\"hexatonic_1\" divisions=\"36 (12x3)\" clave=\"(3)x12\"/>"));
    EXPECT_FALSE (target.isComplete());

    // Pasted values are checked like loaded ones: what cannot be used reads as its default.
    ASSERT_TRUE (target.loadFromXmlString ("<SharedState tonic=\"14\" bpm=\"abc\" divisions=\"1000\" swing=\"111\"><child/></SharedState>"));
    EXPECT_FALSE (target.state.hasProperty (IDs::tonic));
    EXPECT_FALSE (target.state.hasProperty (IDs::bpm));
    EXPECT_FALSE (target.state.hasProperty (IDs::divisions));
    EXPECT_EQ (target.getSwing(), "111");
    EXPECT_EQ (target.state.getNumChildren(), 0);
}

// Both requests get the same object while it is held. createPrivateCopy gives an independent
// object with the same values, so changing the copy leaves the shared one alone.
TEST (SharedState, ProcessWideInstanceAndPrivateCopy)
{
    auto first = SharedState::getInstance();
    auto second = SharedState::getInstance();
    EXPECT_EQ (first, second);
    first->setTonic (6);

    auto copy = first->createPrivateCopy();
    EXPECT_EQ (copy->getTonic(), 6);
    copy->setTonic (1);
    EXPECT_EQ (first->getTonic(), 6);

    // Gone with its last holder; the next request starts empty.
    std::weak_ptr<SharedState> weak = first;
    first.reset();
    second.reset();
    EXPECT_TRUE (weak.expired());
    // The old object was destroyed with its last holder, so the next request builds a new one with
    // an empty tree.
    EXPECT_EQ (SharedState::getInstance()->state.getNumProperties(), 0);
}

// Eight threads race for the first request; every one must receive the same object.
TEST (SharedState, ConcurrentFirstRequestsShareOneObject)
{
    std::vector<std::shared_ptr<SharedState>> results (8);
    std::vector<std::thread> threads;

    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back ([&results, i] { results[i] = SharedState::getInstance(); });

    for (auto& t : threads)
        t.join();

    for (const auto& r : results)
        EXPECT_EQ (r, results.front());
}
