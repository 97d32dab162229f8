/*
 * Tests how FrozenMelodyState converts to and from a ValueTree. A full state survives a trip
 * through XML text, and an empty state writes a bare tree. When reading, missing values take
 * defaults, unknown children are skipped, damaged values are repaired and oversized lists are cut.
 * throughXml turns the tree into text and parses it back before rebuilding, so each round trip
 * also covers the string conversion of every property. parse builds a tree from a literal XML
 * document, which the tests use for hand-made or damaged input.
 */
#include "engine/FrozenMelodyState.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
// The state travels as XML text inside the plug-in state, so every test goes through it.
FrozenMelodyState throughXml (const juce::ValueTree& tree)
{
    const auto xml = tree.createXml();
    // Parsing the serialised text, rather than reusing the XmlElement, brings every property back
    // as a string, so fromValueTree must convert the values itself.
    const auto parsed = juce::parseXML (xml->toString());
    return FrozenMelodyState::fromValueTree (juce::ValueTree::fromXml (*parsed));
}

// The result of parseXML is dereferenced without a check, so every literal handed in must be
// well-formed XML.
juce::ValueTree parse (const char* text)
{
    return juce::ValueTree::fromXml (*juce::parseXML (juce::String (text)));
}
} // namespace

TEST (FrozenMelodyState, RoundTripKeepsEverything)
{
    FrozenMelodyState state;
    // Includes -1 and the extremes 0 and 127, all of which must come back unchanged.
    state.divisionNotes = { 60, -1, 0, 127 };
    // Notes are { pitch, duration, velocity }, and pitch -1 is a rest that keeps its duration and
    // velocity through the round trip.
    state.frozenMelody.push_back ({ { 62, 1, 70 }, { 64, 2, 90 }, { -1, 1, 80 } });
    state.frozenMelody.push_back ({ { 67, 1, 105 } });
    state.melodyPosition = 3;
    state.phraseOnsetPosition = 21;

    const auto tree = state.toValueTree();
    EXPECT_TRUE (tree.hasType (IDs::FrozenState));
    // The division notes child comes before the melody child, in that order.
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_TRUE (tree.getChild (0).hasType (IDs::FrozenCorvalinNotes));
    EXPECT_TRUE (tree.getChild (1).hasType (IDs::FrozenMelody));
    // Word 0, note 1 ({ 64, 2, 90 }) must have "duration" as its second property, so a note's
    // properties are written pitch first, then duration.
    EXPECT_EQ (tree.getChild (1).getChild (0).getChild (1).getPropertyName (1).toString(), "duration");

    const auto back = throughXml (tree);
    EXPECT_EQ (back.divisionNotes, state.divisionNotes);
    EXPECT_EQ (back.frozenMelody, state.frozenMelody);
    EXPECT_EQ (back.melodyPosition, 3);
    EXPECT_EQ (back.phraseOnsetPosition, 21);
}

TEST (FrozenMelodyState, NothingFrozenWritesAnEmptyTree)
{
    FrozenMelodyState state;
    // A negative melodyPosition with nothing frozen still writes no property at all; reading it
    // back gives position 0 and onset -1.
    state.melodyPosition = -1;
    const auto tree = state.toValueTree();
    EXPECT_EQ (tree.getNumChildren(), 0);
    EXPECT_EQ (tree.getNumProperties(), 0);

    const auto back = throughXml (tree);
    EXPECT_TRUE (back.divisionNotes.empty());
    EXPECT_TRUE (back.frozenMelody.empty());
    EXPECT_EQ (back.melodyPosition, 0);
    EXPECT_EQ (back.phraseOnsetPosition, -1) << "the next start builds a first phrase";
}

TEST (FrozenMelodyState, MissingPropertiesTakeTheirDefaults)
{
    // Missing attributes fall back to pitch 60, duration 1 and velocity 80. Children with other
    // type names are ignored, both among the division notes and in or around the words.
    const auto back = FrozenMelodyState::fromValueTree (parse (
        "<FrozenState melodyPosition=\"1\">"
        "<FrozenCorvalinNotes><CorvalinNote/><CorvalinNote pitch=\"-1\"/><Other pitch=\"5\"/></FrozenCorvalinNotes>"
        "<FrozenMelody><MelodyWord/><MelodyWord><MelodyNote pitch=\"64\"/><Unknown/><MelodyNote/></MelodyWord>"
        "<Other><MelodyNote pitch=\"1\"/></Other></FrozenMelody>"
        "</FrozenState>"));

    // The bare CorvalinNote reads as 60, the explicit -1 is kept, and the Other element adds
    // nothing.
    EXPECT_EQ (back.divisionNotes, (std::vector<int> { 60, -1 }));
    ASSERT_EQ (back.frozenMelody.size(), 1) << "an empty word is dropped";
    // The Unknown element between the two notes is skipped, and the pitchless note becomes { 60,
    // 1, 80 }.
    EXPECT_EQ (back.frozenMelody[0], (MelodyWord { { 64, 1, 80 }, { 60, 1, 80 } }));
    EXPECT_EQ (back.melodyPosition, 1);
    EXPECT_EQ (back.phraseOnsetPosition, -1);
}

TEST (FrozenMelodyState, DamagedValuesAreRepaired)
{
    struct Case
    {
        const char* note;
        MelodyNote expected;
    };
    // Pitches above 127, below -1 or not numeric become 60. Durations below 1 or as large as
    // 99999999 become 1, while "2.0" reads as 2. Velocities of 0, 300 or 1e40 become 80.
    const Case cases[] = {
        { "pitch=\"200\" duration=\"2\" velocity=\"90\"", { 60, 2, 90 } },
        { "pitch=\"-5\" duration=\"1\" velocity=\"90\"", { 60, 1, 90 } },
        { "pitch=\"-1\" duration=\"0\" velocity=\"90\"", { -1, 1, 90 } },
        { "pitch=\"62\" duration=\"-3\" velocity=\"0\"", { 62, 1, 80 } },
        { "pitch=\"62\" duration=\"99999999\" velocity=\"300\"", { 62, 1, 80 } },
        { "pitch=\"abc\" duration=\"2.0\" velocity=\"1e40\"", { 60, 2, 80 } },
    };

    for (const auto& c : cases)
    {
        // Each document also carries negative positions: the onset of -4 must become -1 and the
        // melodyPosition of -2 must become 0.
        const auto text = juce::String ("<FrozenState phraseOnsetPosition=\"-4\" melodyPosition=\"-2\">"
                                        "<FrozenMelody><MelodyWord><MelodyNote ")
                          + c.note + "/></MelodyWord></FrozenMelody></FrozenState>";
        const auto back = FrozenMelodyState::fromValueTree (juce::ValueTree::fromXml (*juce::parseXML (text)));
        ASSERT_EQ (back.frozenMelody.size(), 1) << c.note;
        EXPECT_EQ (back.frozenMelody[0][0], c.expected) << c.note;
        EXPECT_EQ (back.phraseOnsetPosition, -1);
        EXPECT_EQ (back.melodyPosition, 0);
    }

    // A melodyPosition of 500 with no melody becomes 0. An onset of 99999999999, beyond the int
    // range, becomes -1, and pitch 128 is repaired to 60.
    const auto farAway = FrozenMelodyState::fromValueTree (parse (
        "<FrozenState melodyPosition=\"500\" phraseOnsetPosition=\"99999999999\">"
        "<FrozenCorvalinNotes><CorvalinNote pitch=\"128\"/></FrozenCorvalinNotes></FrozenState>"));
    EXPECT_EQ (farAway.divisionNotes, (std::vector<int> { 60 }));
    EXPECT_EQ (farAway.melodyPosition, 0);
    EXPECT_EQ (farAway.phraseOnsetPosition, -1);
}

TEST (FrozenMelodyState, OversizedDocumentsAreCutToWhatCanPlay)
{
    juce::ValueTree tree (IDs::FrozenState);
    juce::ValueTree notes (IDs::FrozenCorvalinNotes);
    // 100 division notes with pitches 0..99 must be cut to maxDivisions. Because entry 63 still
    // holds 63, the notes are kept from the front in order.
    for (int i = 0; i < 100; ++i)
        notes.appendChild (juce::ValueTree (IDs::CorvalinNote).setProperty ("pitch", i, nullptr), nullptr);
    tree.appendChild (notes, nullptr);

    juce::ValueTree melody (IDs::FrozenMelody);
    // 50 words of 40 notes each must come back as maxWords words, each cut to maxNotesPerWord
    // notes.
    for (int w = 0; w < 50; ++w)
    {
        juce::ValueTree word (IDs::MelodyWord);
        for (int i = 0; i < 40; ++i)
            word.appendChild (juce::ValueTree (IDs::MelodyNote).setProperty ("pitch", 60, nullptr), nullptr);
        melody.appendChild (word, nullptr);
    }
    tree.appendChild (melody, nullptr);

    const auto back = throughXml (tree);
    EXPECT_EQ ((int) back.divisionNotes.size(), FrozenMelodyState::maxDivisions);
    EXPECT_EQ (back.divisionNotes[63], 63);
    EXPECT_EQ (back.frozenMelody.size(), FrozenMelodyState::maxWords);
    EXPECT_EQ (back.frozenMelody[0].size(), maxNotesPerWord);
}
