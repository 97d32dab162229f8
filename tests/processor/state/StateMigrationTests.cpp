/*
 * Tests migrateState, which updates a saved GlobalState document in place to version 2 and returns
 * that same tree. Unversioned or version 0 documents get every rename: the SharedState properties
 * harmonicRhythm, rootNote and harmonicType become clave, tonic and harmonicTypeId, and the
 * freezeState parameter becomes generate with its value inverted. Version 1 gets only the
 * parameter rename, and version 2 or later only has its version rewritten to 2. Helpers build
 * documents from XML text or around one legacy harmonicType value.
 */
#include "processor/StateMigration.h"
#include "music/Constants.h"

#include <gtest/gtest.h>

namespace
{
// fromXml yields an invalid tree for text it cannot parse; the check names the text that failed.
juce::ValueTree parse (const char* xml)
{
    auto tree = juce::ValueTree::fromXml (xml);
    EXPECT_TRUE (tree.isValid()) << xml;
    return tree;
}

// The version is set only when given, so the default builds an unversioned document, which takes
// the full migration path.
juce::ValueTree documentWithHarmonicType (const juce::String& value, const juce::String& version = {})
{
    juce::ValueTree document ("GlobalState");
    if (version.isNotEmpty())
        document.setProperty ("version", version, nullptr);
    juce::ValueTree shared ("SharedState");
    shared.setProperty ("harmonicType", value, nullptr);
    document.appendChild (shared, nullptr);
    return document;
}
} // namespace

TEST (StateMigration, UnversionedDocumentGetsEveryRename)
{
    auto document = parse (R"(<GlobalState>
        <Parameters><PARAM id="freezeState" value="1.0"/></Parameters>
        <SharedState harmonicRhythm="332" rootNote="7" harmonicType="5"/>
      </GlobalState>)");

    // ValueTree equality compares the shared object, so this proves the same tree was returned
    // rather than a copy.
    const auto result = migrateState (document);
    EXPECT_EQ (result, document); // changed in place, same tree

    const auto shared = document.getChildWithName ("SharedState");
    EXPECT_EQ (shared["clave"].toString(), "332");
    EXPECT_EQ (shared["tonic"].toString(), "7");
    EXPECT_EQ (shared["harmonicTypeId"].toString(), "overtone_2");
    EXPECT_FALSE (shared.hasProperty ("harmonicRhythm"));
    EXPECT_FALSE (shared.hasProperty ("rootNote"));
    EXPECT_FALSE (shared.hasProperty ("harmonicType"));

    const auto param = document.getChildWithName ("Parameters").getChild (0);
    EXPECT_EQ (param["id"].toString(), "generate");
    // A frozen state of 1.0 means generation was off, so generate becomes 0.0.
    EXPECT_DOUBLE_EQ ((double) param["value"], 0.0);
    EXPECT_EQ ((int) document["version"], 2);
}

TEST (StateMigration, LegacyHarmonicTypeValues)
{
    // Numbers go through a fixed legacy list, not today's, so 5 gives overtone_2 and 15
    // heptatonic; leading zeros are accepted, and 0, 16, empty text and an overflowing number give
    // no id. Upper-case display names map with spaces turned to underscores, while ids and
    // mixed-case names are not matched. The old property is removed in every case, and
    // harmonicTypeId is created only when an id was found.
    struct Case { const char* value; const char* expectedId; };
    const Case cases[] = {
        { "1", "overtone_1" },
        { "5", "overtone_2" },   // numbers are not indexes into today's list
        { "15", "heptatonic" },
        { "0005", "overtone_2" },
        { "16", "" },
        { "0", "" },
        { "", "" },
        { "99999999999999999999", "" },
        { "HEPTATONIC OVERTONE", "heptatonic_overtone" },
        { "PENTATONIC 1d", "pentatonic_1d" },
        { "heptatonic", "" },    // an id, not a display name
        { "Heptatonic", "" },
    };

    for (const auto& c : cases)
    {
        auto document = migrateState (documentWithHarmonicType (c.value));
        const auto shared = document.getChildWithName ("SharedState");
        EXPECT_FALSE (shared.hasProperty ("harmonicType")) << c.value;
        EXPECT_EQ (shared["harmonicTypeId"].toString(), c.expectedId) << c.value;
        EXPECT_EQ (shared.hasProperty ("harmonicTypeId"), juce::String (c.expectedId).isNotEmpty()) << c.value;
    }

    // An int value (set by code rather than read from XML) counts as a number.
    juce::ValueTree document ("GlobalState");
    juce::ValueTree shared ("SharedState");
    shared.setProperty ("harmonicType", 9, nullptr);
    document.appendChild (shared, nullptr);
    migrateState (document);
    EXPECT_EQ (shared["harmonicTypeId"].toString(), "heptatonic_overtone");
}

TEST (StateMigration, VersionChoosesThePath)
{
    // Version 1: only the parameter rename applies; legacy shared names stay.
    auto factory = parse (R"(<GlobalState version="1">
        <Parameters><PARAM id="freezeState" value="0.0"/></Parameters>
        <SharedState harmonicRhythm="332" harmonicType="5"/>
      </GlobalState>)");
    migrateState (factory);
    EXPECT_EQ (factory.getChildWithName ("SharedState")["harmonicRhythm"].toString(), "332");
    EXPECT_EQ (factory.getChildWithName ("SharedState")["harmonicType"].toString(), "5");
    EXPECT_EQ (factory.getChildWithName ("Parameters").getChild (0)["id"].toString(), "generate");
    EXPECT_EQ ((int) factory["version"], 2);

    // Version 2 or more: nothing but the version.
    auto future = parse (R"(<GlobalState version="7">
        <Parameters><PARAM id="freezeState" value="0.0"/></Parameters>
        <SharedState harmonicRhythm="332"/>
      </GlobalState>)");
    const auto before = future.createCopy();
    migrateState (future);
    EXPECT_EQ ((int) future["version"], 2);
    // Setting the version back to 7 leaves the comparison checking that nothing else was touched.
    future.setProperty ("version", "7", nullptr);
    EXPECT_TRUE (future.isEquivalentTo (before));

    // Version 0 and unreadable versions take the full path.
    auto zero = documentWithHarmonicType ("1", "0");
    migrateState (zero);
    EXPECT_EQ (zero.getChildWithName ("SharedState")["harmonicTypeId"].toString(), "overtone_1");

    // A current document without version changes only by its version.
    auto current = parse (R"(<GlobalState>
        <Parameters melodyOutput="1"><PARAM id="generate" value="1.0"/></Parameters>
        <SharedState harmonicTypeId="heptatonic" clave="(2)x24" tonic="3"/>
      </GlobalState>)");
    const auto currentBefore = current.createCopy();
    migrateState (current);
    current.removeProperty ("version", nullptr);
    EXPECT_TRUE (current.isEquivalentTo (currentBefore));
}

TEST (StateMigration, ExistingHarmonicTypeIdKeepsLegacyValueUntouched)
{
    // An existing harmonicTypeId stops the legacy type conversion, so harmonicType stays, but the
    // clave rename still runs and replaces the existing clave.
    auto document = parse (R"(<GlobalState><SharedState harmonicTypeId="hexatonic_1" harmonicType="5" clave="33" harmonicRhythm="222"/></GlobalState>)");
    migrateState (document);
    const auto shared = document.getChildWithName ("SharedState");
    EXPECT_EQ (shared["harmonicTypeId"].toString(), "hexatonic_1");
    EXPECT_EQ (shared["harmonicType"].toString(), "5");
    EXPECT_EQ (shared["clave"].toString(), "222"); // the legacy name overwrites
}

TEST (StateMigration, FreezeStateConversion)
{
    struct Case { const char* param; double expectedGenerate; };
    // Values below 0.5 give generate 1.0, values of 0.5 and above give 0.0, and an entry with no
    // value gives 1.0.
    const Case cases[] = {
        { R"(<PARAM id="freezeState" value="0.4"/>)", 1.0 },
        { R"(<PARAM id="freezeState" value="0.5"/>)", 0.0 },
        { R"(<PARAM id="freezeState" value="1"/>)", 0.0 },
        { R"(<PARAM id="freezeState"/>)", 1.0 },
    };

    for (const auto& c : cases)
    {
        auto document = parse ((juce::String ("<GlobalState><Parameters>") + c.param + "</Parameters></GlobalState>").toRawUTF8());
        migrateState (document);
        const auto param = document.getChild (0).getChild (0);
        EXPECT_EQ (param["id"].toString(), "generate") << c.param;
        EXPECT_DOUBLE_EQ ((double) param["value"], c.expectedGenerate) << c.param;
    }

    // Only the first freezeState entry is renamed; a second one with the same id is left as it is.
    auto two = parse (R"(<GlobalState><Parameters>
        <PARAM id="freezeState" value="1.0"/><PARAM id="freezeState" value="1.0"/>
      </Parameters></GlobalState>)");
    migrateState (two);
    EXPECT_EQ (two.getChild (0).getChild (0)["id"].toString(), "generate");
    EXPECT_EQ (two.getChild (0).getChild (1)["id"].toString(), "freezeState");
}

TEST (StateMigration, InvalidAndIncompleteDocuments)
{
    // An invalid tree is returned invalid, with no version added.
    EXPECT_FALSE (migrateState ({}).isValid());

    juce::ValueTree bare ("GlobalState");
    EXPECT_EQ ((int) migrateState (bare)["version"], 2);

    // The root's type plays no part.
    juce::ValueTree other ("Something");
    EXPECT_EQ ((int) migrateState (other)["version"], 2);
}

// Legacy numbers index this list, which differs from today's only by pentatonic_1d; the name
// "PENTATONIC 1d" still maps above, so names are not limited to this list.
TEST (StateMigration, LegacyIdListIsTodaysListWithoutPentatonic1d)
{
    auto expected = harmonicTypeIds;
    expected.removeString ("pentatonic_1d");
    EXPECT_EQ (getLegacyHarmonicTypeIds(), expected);
}
