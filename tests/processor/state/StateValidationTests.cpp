/*
 * Tests the repair applied to loaded documents: repairSharedState and repairParameterState remove
 * or reset each value that is out of range or unreadable and keep the rest, validateGlobalState
 * checks the root and repairs its children, and prepareLoadedDocument runs migration before
 * repair. The helpers build a SharedState or Parameters tree from attribute text, so each case
 * starts from what a parsed file would hold, and flag text that fails to parse.
 */
#include "processor/StateValidation.h"

#include "processor/Parameters.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree shared (const juce::String& attributes)
{
    auto tree = juce::ValueTree::fromXml ("<SharedState " + attributes + "/>");
    EXPECT_TRUE (tree.isValid()) << attributes;
    return tree;
}

juce::ValueTree parameters (const juce::String& attributes, const juce::String& children = {})
{
    auto tree = juce::ValueTree::fromXml ("<Parameters " + attributes + ">" + children + "</Parameters>");
    EXPECT_TRUE (tree.isValid()) << attributes;
    return tree;
}
} // namespace

TEST (StateValidation, SharedStateValues)
{
    // Each case holds one attribute and states whether repair keeps it. Tonic must lie in 0-11;
    // tempo 120 stays while 9 and 301 go; a NaN, negative or infinite DAW tempo goes; a bare "48"
    // is dropped while "48 (16x3)" is kept; a clave with a huge repeat count goes; properties the
    // repair does not know are kept.
    struct Case { const char* attribute; bool kept; };
    const Case cases[] = {
        { R"~(tonic="11")~", true },         { R"~(tonic="12")~", false },        { R"~(tonic="-1")~", false },
        { R"~(tonic="C")~", false },         { R"~(tonic="99999999999999999999")~", false },
        { R"~(bpm="120")~", true },          { R"~(bpm="9")~", false },           { R"~(bpm="301")~", false },
        { R"~(dawBpm="98.5")~", true },      { R"~(dawBpm="nan")~", false },      { R"~(dawBpm="-5")~", false },
        { R"~(dawBpm="1e999")~", false },
        { R"~(rhythmicDisplacement="-7")~", true }, { R"~(rhythmicDisplacement="2147483648000")~", false },
        { R"~(divisions="48 (16x3)")~", true },     { R"~(divisions="1000")~", false },  { R"~(divisions="48")~", false },
        { R"~(clave="(332)x2")~", true },           { R"~(clave="(2)x2000000000")~", false }, { R"~(clave="xyz")~", false },
        { R"~(swing="212")~", true },        { R"~(swing="")~", false },          { R"~(swing="a1")~", false },
        { R"~(swing="1 1")~", false },
        { R"~(lastUsed4Swing="3232")~", true }, { R"~(lastUsed3Swing="x")~", false },
        { R"~(tempoMultiplier="2/3")~", true }, { R"~(tempoMultiplier="7/5")~", false },
        { R"~(dawSync="1")~", true },        { R"~(dawSync="yes")~", false },     { R"~(shaker="2")~", false },
        { R"~(tuningEnabled="0")~", true },  { R"~(dirty="true")~", true },
        { R"~(preset="Blues")~", true },     { R"~(preset="a&#10;b")~", false },
        { R"~(userPreset="1")~", true },     { R"~(userPreset="maybe")~", false },
        { R"~(tuningPreset="19-TET")~", true },
        { R"~(harmonicTypeId="custom_17")~", true },
        { R"~(lastModified="1702000000000")~", true }, { R"~(lastModified="-3")~", false },
        { R"~(harmonicType="3")~", true },  { R"~(harmonicType="HEPTATONIC")~", true },
        { R"~(harmonicType="99999999999")~", false },
        { R"~(somethingNew="kept as it is")~", true },
    };

    for (const auto& c : cases)
    {
        auto tree = shared (c.attribute);
        // The name is read before repair because a removed property could no longer be looked up
        // by index.
        const auto name = tree.getPropertyName (0);
        repairSharedState (tree);
        EXPECT_EQ (tree.hasProperty (name), c.kept) << c.attribute;
    }
}

TEST (StateValidation, CellStatesAreKeptInReadableShape)
{
    auto normal = shared (R"(cellStates="0101,1010")");
    repairSharedState (normal);
    EXPECT_EQ (normal["cellStates"].toString(), "0101,1010");

    // Odd characters are written the way the grid writes them; the grid reads the same.
    auto odd = shared (R"(cellStates="0x91, 1")");
    repairSharedState (odd);
    EXPECT_EQ (odd["cellStates"].toString(), "0011,01");

    // Undersized grids stay (readers treat missing cells as unset); absurd ones go.
    auto small = shared (R"(cellStates="1")");
    repairSharedState (small);
    EXPECT_EQ (small["cellStates"].toString(), "1");

    // A row of 65 cells is too long for any cycle and removes the whole property.
    auto longRow = shared ("cellStates=\"" + juce::String::repeatedString ("1", 65) + "\"");
    repairSharedState (longRow);
    EXPECT_FALSE (longRow.hasProperty ("cellStates"));

    // Seventy rows are more than a grid can have, so the property goes as well.
    auto manyRows = shared ("cellStates=\"" + juce::String::repeatedString ("1,", 70) + "\"");
    repairSharedState (manyRows);
    EXPECT_FALSE (manyRows.hasProperty ("cellStates"));
}

TEST (StateValidation, ParameterTreeValues)
{
    // Attribute values outside their range are removed: fixedEndingPosition 64 goes while 63
    // stays, and an overlong tie pattern, 16 MPE member channels, an MPE bend range of 0 and a
    // non-boolean MIDI tonic flag go too. PARAM values are clamped instead: density 250 becomes
    // 100 and melodyRangeBottom 10 becomes 36.
    auto tree = parameters (R"(melodyOutput="1" fixedBeginningPosition="63" fixedEndingPosition="64"
                                accentPattern="10x1" tiePattern="not-a-pattern-because-it-is-far-too-long-for-any-cycle-of-divisions-at-all"
                                pluginScaleFactor="3" colourScheme="BurntOrange" mpeMemberChannels="16"
                                mpePitchBendRange="0" pitchBendRange="12" midiInputSetsTonic="maybe" greyedOutColumns="keep")",
                            R"(<PARAM id="corvalinDensity" value="250"/>
                               <PARAM id="melodyRangeBottom" value="10.0"/>
                               <PARAM id="generate" value="nan"/>
                               <PARAM id="velocityRangeTop" value="oops"/>
                               <PARAM id="divisionPitch64" value="-2"/>
                               <PARAM id="divisionPitch65" value="-2"/>
                               <PARAM id="playbackAllowed" value="whatever"/>
                               <PARAM id="phraseMode" value="2.0"/>
                               <PARAM id="divisionPitch7"/>
                               <PARAM id="velocityRangeBottom"/>
                               <PARAM id="playbackAllowed2"/>)");
    repairParameterState (tree);

    EXPECT_TRUE (tree.hasProperty ("melodyOutput"));
    EXPECT_TRUE (tree.hasProperty ("fixedBeginningPosition"));
    EXPECT_FALSE (tree.hasProperty ("fixedEndingPosition"));
    EXPECT_TRUE (tree.hasProperty ("accentPattern"));
    EXPECT_FALSE (tree.hasProperty ("tiePattern"));
    EXPECT_TRUE (tree.hasProperty ("pluginScaleFactor"));
    EXPECT_TRUE (tree.hasProperty ("colourScheme"));
    EXPECT_FALSE (tree.hasProperty ("mpeMemberChannels"));
    EXPECT_FALSE (tree.hasProperty ("mpePitchBendRange"));
    EXPECT_TRUE (tree.hasProperty ("pitchBendRange"));
    EXPECT_FALSE (tree.hasProperty ("midiInputSetsTonic"));
    EXPECT_TRUE (tree.hasProperty ("greyedOutColumns"));

    // Looks up the PARAM child with the given id and returns its value, or a void var when there
    // is none.
    const auto value = [&tree] (const char* id) { return tree.getChildWithProperty ("id", id)["value"]; };
    EXPECT_DOUBLE_EQ ((double) value ("corvalinDensity"), 100.0);
    EXPECT_DOUBLE_EQ ((double) value ("melodyRangeBottom"), 36.0);
    EXPECT_DOUBLE_EQ ((double) value ("divisionPitch64"), 0.0);
    EXPECT_DOUBLE_EQ ((double) value ("phraseMode"), 2.0);
    // Unreadable values read as the default, stored as numbers.
    EXPECT_TRUE (value ("generate").isDouble());
    // Unreadable text becomes the parameter's default, so generate "nan" reads back as that
    // default.
    EXPECT_DOUBLE_EQ ((double) value ("generate"), (double) *getParameterDefault ("generate"));
    EXPECT_DOUBLE_EQ ((double) value ("velocityRangeTop"), (double) *getParameterDefault ("velocityRangeTop"));
    // An entry without a value is how a parameter at its default is saved: it stays the default.
    EXPECT_DOUBLE_EQ ((double) value ("divisionPitch7"), 0.5);
    EXPECT_DOUBLE_EQ ((double) value ("velocityRangeBottom"), 80.0);
    // Not ours: kept as they are.
    EXPECT_FALSE (tree.getChildWithProperty ("id", "playbackAllowed2").hasProperty ("value"));
    // Ids without a parameter of their own, such as divisionPitch65, are not clamped, unlike
    // divisionPitch64.
    EXPECT_EQ (value ("divisionPitch65").toString(), "-2");
    EXPECT_EQ (value ("playbackAllowed").toString(), "whatever");
}

TEST (StateValidation, WholeDocuments)
{
    auto wrongRoot = juce::ValueTree::fromXml (R"(<SharedState tonic="3"/>)");
    // The root must be a valid GlobalState; a SharedState root is refused.
    EXPECT_FALSE (validateGlobalState (wrongRoot));

    juce::ValueTree invalid;
    EXPECT_FALSE (validateGlobalState (invalid));

    auto document = juce::ValueTree::fromXml (R"(<GlobalState instanceSyncEnabled="sometimes" version="2">
        <Parameters><PARAM id="corvalinDensity" value="-4"/></Parameters>
        <SharedState tonic="40" swing="111"/>
        <FrozenState/>
      </GlobalState>)");
    // Density -4 is clamped to 0, the out-of-range tonic and the unreadable sync flag are removed,
    // the valid swing stays, and the FrozenState child is neither removed nor counted as an error.
    ASSERT_TRUE (validateGlobalState (document));
    EXPECT_FALSE (document.hasProperty ("instanceSyncEnabled"));
    EXPECT_DOUBLE_EQ ((double) document.getChild (0).getChild (0)["value"], 0.0);
    EXPECT_FALSE (document.getChild (1).hasProperty ("tonic"));
    EXPECT_EQ (document.getChild (1)["swing"].toString(), "111");
    EXPECT_EQ (document.getNumChildren(), 3);
}

TEST (StateValidation, DocumentsAreMigratedThenRepairedBeforeLoading)
{
    // Migration must run first: rootNote 19 is renamed to tonic and only then removed as no pitch
    // class, and freezeState 1.0 becomes generate 0.0. The renamed clave "(2)x8" and id overtone_2
    // pass repair, while corvalinRangeTop 500 is clamped to 120.
    auto old = juce::ValueTree::fromXml (R"(<GlobalState>
        <Parameters><PARAM id="freezeState" value="1.0"/><PARAM id="corvalinRangeTop" value="500"/></Parameters>
        <SharedState rootNote="19" harmonicRhythm="(2)x8" harmonicType="5" divisions="16"/>
      </GlobalState>)");
    const auto ready = prepareLoadedDocument (old);
    ASSERT_TRUE (ready.isValid());
    EXPECT_EQ ((int) ready["version"], 2);

    const auto parameters = ready.getChildWithName ("Parameters");
    EXPECT_DOUBLE_EQ ((double) parameters.getChildWithProperty ("id", "generate")["value"], 0.0);
    EXPECT_DOUBLE_EQ ((double) parameters.getChildWithProperty ("id", "corvalinRangeTop")["value"], 120.0);

    const auto shared = ready.getChildWithName ("SharedState");
    EXPECT_FALSE (shared.hasProperty ("tonic")); // 19 is no pitch class
    EXPECT_FALSE (shared.hasProperty ("rootNote"));
    EXPECT_EQ (shared["clave"].toString(), "(2)x8");
    EXPECT_EQ (shared["harmonicTypeId"].toString(), "overtone_2");

    // A root that is not GlobalState, or an invalid tree, gives an invalid result, so the caller
    // loads nothing.
    EXPECT_FALSE (prepareLoadedDocument (juce::ValueTree ("Parameters")).isValid());
    EXPECT_FALSE (prepareLoadedDocument ({}).isValid());
}
