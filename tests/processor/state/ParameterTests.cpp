/*
 * Checks the plugin's host-visible parameter list and the parameter-state tree of a
 * StateTestProcessor. The list must hold 18 named parameters in a fixed order, then 64 division
 * pitches, each with set IDs, display names, defaults and ranges. The record's parameter pointers
 * must be the same objects the tree returns for each ID. The tree tests cover root properties that
 * fall back to defaults when absent or unusable, and replaceStateKeepingUnlistedParameters. That
 * call sets only the parameters an incoming state lists, keeps its unknown children and
 * attributes, and drops root properties the incoming tree lacks.
 */
#include "StateTestProcessor.h"
#include "music/Identifiers.h"
#include "processor/PresetStorage.h"

#include <gtest/gtest.h>

namespace
{
// Returns an empty string when the entry is not a RangedAudioParameter, so a mismatch shows as a
// failed comparison. An index past the end also gives an empty string, because juce::Array's
// operator[] yields nullptr there.
juce::String idAt (juce::AudioProcessor& processor, int index)
{
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    return parameter != nullptr ? parameter->paramID : juce::String();
}

// Maps the normalised 0..1 value back through the parameter's range into its own units.
float plainValue (juce::AudioProcessorParameter* parameter)
{
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
    return ranged->convertFrom0to1 (ranged->getValue());
}
} // namespace

TEST (Parameters, HostListHasTheNamedParametersThenTheDivisionPitches)
{
    StateTestProcessor processor;
    const auto& list = processor.getParameters();
    // 82 is 18 named parameters plus 64 division pitches.
    ASSERT_EQ (list.size(), 82);

    // Position in this list is the index a host sees, so both the order and the IDs are pinned.
    const char* expectedIds[] = { "corvalinDensity", "instanceMute", "corvalinNovelty", "corvalinRhythmicTension",
                                  "corvalinRangeBottom", "corvalinRangeTop", "velocityRangeBottom", "velocityRangeTop",
                                  "melodyRangeBottom", "melodyRangeTop", "syllableLength", "phraseNovelty",
                                  "wordsPerPhraseMin", "wordsPerPhraseMax", "minPhraseSpacing", "output",
                                  "phraseMode", "generate" };
    // Display names do not follow the IDs: "corvalinNovelty" shows as "Accomp Pitch Variance" and
    // "syllableLength" as "Melody Density". getName (100) allows names far longer than any of
    // these, so none is cut short.
    const char* expectedNames[] = { "Accomp Density", "Instance Mute", "Accomp Pitch Variance", "Accomp Rhythmic Tension",
                                    "Accomp Range Bottom", "Accomp Range Top", "Accomp Velocity Bottom", "Accomp Velocity Top",
                                    "Melody Range Bottom", "Melody Range Top", "Melody Density", "Melody Development",
                                    "Melody Phrase Length Min", "Melody Phrase Length Max", "Melody Space", "Output Mode",
                                    "Melody Phrase Mode", "Generate" };

    for (int i = 0; i < 18; ++i)
    {
        EXPECT_EQ (idAt (processor, i), expectedIds[i]) << i;
        EXPECT_EQ (list[i]->getName (100), expectedNames[i]) << i;
    }

    // Division IDs and names count from 1 while the loop counts from 0. For example, i = 9 sits at
    // list index 27 with ID "divisionPitch10".
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (idAt (processor, 18 + i), "divisionPitch" + juce::String (i + 1));
        EXPECT_EQ (list[18 + i]->getName (100), "Division " + juce::String (i + 1) + " Pitch");
    }

    EXPECT_EQ (idAt (processor, 27), "divisionPitch10");
    EXPECT_EQ (idAt (processor, 81), "divisionPitch64");
    // The IDs::generate identifier must spell the same ID as the eighteenth entry.
    EXPECT_EQ (idAt (processor, 17), IDs::generate.toString());

    // Every entry must carry an ID with version hint 1, be automatable, not be a meta parameter,
    // and have no unit label.
    for (auto* parameter : list)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getVersionHint(), 1);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_TRUE (parameter->getLabel().isEmpty());
    }
}

TEST (Parameters, NewInstanceReadsTheDefaults)
{
    StateTestProcessor processor;
    const auto& p = processor.parameters;

    EXPECT_EQ (p.corvalinDensity->get(), 20);
    EXPECT_FALSE (p.instanceMute->get());
    EXPECT_EQ (p.corvalinNovelty->get(), 0);
    EXPECT_EQ (p.corvalinRhythmicTension->get(), 0);
    EXPECT_EQ (p.corvalinRangeBottom->get(), 60);
    EXPECT_EQ (p.corvalinRangeTop->get(), 72);
    EXPECT_EQ (p.velocityRangeBottom->get(), 80);
    // Bottom and top both default to 80, so the default range is a single velocity.
    EXPECT_EQ (p.velocityRangeTop->get(), 80);
    EXPECT_EQ (p.melodyRangeBottom->get(), 55);
    EXPECT_EQ (p.melodyRangeTop->get(), 79);
    EXPECT_EQ (p.syllableLength->get(), 50);
    EXPECT_EQ (p.phraseNovelty->get(), 20);
    EXPECT_EQ (p.wordsPerPhraseMin->get(), 2);
    EXPECT_EQ (p.wordsPerPhraseMax->get(), 3);
    EXPECT_EQ (p.minPhraseSpacing->get(), 6);
    // Both choice parameters default to their first choice.
    EXPECT_EQ (p.output->getCurrentChoiceName(), "Melody");
    EXPECT_EQ (p.output->choices, juce::StringArray ({ "Melody", "Harmony" }));
    EXPECT_EQ (p.phraseMode->getCurrentChoiceName(), "Solo Mode");
    EXPECT_EQ (p.phraseMode->choices, juce::StringArray ({ "Solo Mode", "Fix Phrase Beginning", "Fix Phrase Ending", "Direct Mode" }));
    EXPECT_TRUE (p.generate->get());

    // All 64 pitches are continuous floats over 0..1 starting at the middle. An interval of 0
    // means the value has no step.
    for (auto* pitch : p.divisionPitch)
    {
        ASSERT_NE (pitch, nullptr);
        EXPECT_FLOAT_EQ (pitch->get(), 0.5f);
        EXPECT_EQ (pitch->range.start, 0.0f);
        EXPECT_EQ (pitch->range.end, 1.0f);
        EXPECT_EQ (pitch->range.interval, 0.0f);
    }

    // Ranges in the parameters' own units.
    EXPECT_EQ (p.corvalinRangeBottom->getRange(), juce::Range<int> (36, 120));
    EXPECT_EQ (p.velocityRangeTop->getRange(), juce::Range<int> (0, 127));
    EXPECT_EQ (p.wordsPerPhraseMax->getRange(), juce::Range<int> (1, 8));
    EXPECT_EQ (p.minPhraseSpacing->getRange(), juce::Range<int> (3, 24));
}

TEST (Parameters, RecordPointsAtTheParametersOfTheSameId)
{
    StateTestProcessor processor;
    const auto& p = processor.parameters;
    auto& tree = processor.parameterState;

    // These compare pointers: the tree's lookup must return the very object the record holds.
    EXPECT_EQ (tree.getParameter ("syllableLength"), p.syllableLength);
    EXPECT_EQ (tree.getParameter ("phraseNovelty"), p.phraseNovelty);
    EXPECT_EQ (tree.getParameter ("generate"), p.generate);
    EXPECT_EQ (tree.getParameter ("output"), p.output);

    // getDivisionPitchParameterId takes a zero-based slot, so slot 0 maps to "divisionPitch1" and
    // slot 63 to "divisionPitch64".
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (tree.getParameter (getDivisionPitchParameterId (i)), p.divisionPitch[(size_t) i]);

    EXPECT_EQ (getDivisionPitchParameterId (0), "divisionPitch1");
    EXPECT_EQ (getDivisionPitchParameterId (63), "divisionPitch64");
}

TEST (ParameterTree, PropertiesReadTheirDefaultsWhenAbsent)
{
    StateTestProcessor processor;
    auto& tree = processor.parameterState;

    EXPECT_EQ (tree.state.getType().toString(), "Parameters");
    EXPECT_EQ (tree.getColourScheme(), "BurntOrange");
    EXPECT_DOUBLE_EQ (tree.getPitchBendRange(), 2.0);

    auto mpe = tree.getMpeSettings();
    EXPECT_FALSE (mpe.upperZone);
    EXPECT_EQ (mpe.memberChannels, 15);
    EXPECT_DOUBLE_EQ (mpe.pitchBendRange, 48.0);

    // Values stored as strings are converted on read: "1" becomes true, "7" becomes 7 and "24.0"
    // becomes 24.0.
    tree.state.setProperty (IDs::mpeUpperZone, "1", nullptr);
    tree.state.setProperty (IDs::mpeMemberChannels, "7", nullptr);
    tree.state.setProperty (IDs::mpePitchBendRange, "24.0", nullptr);
    tree.state.setProperty (IDs::colourScheme, "Midnight", nullptr);
    mpe = tree.getMpeSettings();
    EXPECT_TRUE (mpe.upperZone);
    EXPECT_EQ (mpe.memberChannels, 7);
    EXPECT_DOUBLE_EQ (mpe.pitchBendRange, 24.0);
    EXPECT_EQ (tree.getColourScheme(), "Midnight");

    // A zero bend range would divide by zero further down; it reads as the default.
    tree.state.setProperty (IDs::mpePitchBendRange, 0.0, nullptr);
    // Zero member channels also falls back to the default of 15.
    tree.state.setProperty (IDs::mpeMemberChannels, 0, nullptr);
    // A non-numeric global bend range reads as its default of 2.0.
    tree.state.setProperty (IDs::pitchBendRange, "nonsense", nullptr);
    mpe = tree.getMpeSettings();
    EXPECT_EQ (mpe.memberChannels, 15);
    EXPECT_DOUBLE_EQ (mpe.pitchBendRange, 48.0);
    EXPECT_DOUBLE_EQ (tree.getPitchBendRange(), 2.0);
}

TEST (ParameterTree, ReplacedStateKeepsUnknownEntriesAndUnlistedValues)
{
    StateTestProcessor processor;
    auto& tree = processor.parameterState;
    // setValueNotifyingHost takes a normalised value, so 100 is first converted out of the 0..127
    // range.
    processor.parameters.velocityRangeTop->setValueNotifyingHost (processor.parameters.velocityRangeTop->convertTo0to1 (100.0f));

    // The incoming state lists only corvalinDensity, plus a PARAM and two attributes that match no
    // parameter.
    auto loaded = juce::ValueTree::fromXml (R"(<Parameters freezeState="1" greyedOutColumns="0101">
        <PARAM id="playbackAllowed" value="1.0"/>
        <PARAM id="corvalinDensity" value="55.0"/>
      </Parameters>)");
    ASSERT_TRUE (loaded.isValid());
    tree.replaceStateKeepingUnlistedParameters (loaded);

    EXPECT_EQ (processor.parameters.corvalinDensity->get(), 55);
    // velocityRangeTop is not listed in the incoming state, so it keeps the 100 set before the
    // load.
    EXPECT_EQ (processor.parameters.velocityRangeTop->get(), 100);
    EXPECT_TRUE (tree.state.getChildWithProperty ("id", "playbackAllowed").isValid());
    EXPECT_EQ (tree.state["greyedOutColumns"].toString(), "0101");

    // The copy writes current values into the PARAM children, so the unlisted velocityRangeTop is
    // saved as "100.0" alongside the kept unknown entries.
    const auto saved = tree.copyState();
    EXPECT_TRUE (saved.getChildWithProperty ("id", "playbackAllowed").isValid());
    EXPECT_EQ (saved["freezeState"].toString(), "1");
    EXPECT_EQ (saved.getChildWithProperty ("id", "velocityRangeTop")["value"].toString(), "100.0");
}

TEST (ParameterTree, FactoryPresetSetsOnlyWhatItLists)
{
    StateTestProcessor processor;
    auto& p = processor.parameters;
    auto& tree = processor.parameterState;
    tree.state.setProperty (IDs::accentPattern, "1010", nullptr);
    p.velocityRangeBottom->setValueNotifyingHost (p.velocityRangeBottom->convertTo0to1 (99.0f));
    p.generate->setValueNotifyingHost (0.0f);
    // Division pitches already run 0..1, so 0.25 needs no conversion.
    p.divisionPitch[5]->setValueNotifyingHost (0.25f);
    p.corvalinDensity->setValueNotifyingHost (p.corvalinDensity->convertTo0to1 (77.0f));

    const auto preset = loadFactoryPreset ("Hexatonic 2");
    ASSERT_TRUE (preset.isValid());
    // The tree gets a copy of the preset's parameter child, not the child itself.
    tree.replaceStateKeepingUnlistedParameters (preset.getChildWithName (APVTS::stateType).createCopy());

    // A root property the preset lacks is removed, unlike the unlisted parameter values below.
    EXPECT_FALSE (tree.state.hasProperty (IDs::accentPattern));
    // The preset lists corvalinDensity at 20, which overrides the 77 set above.
    EXPECT_EQ (p.corvalinDensity->get(), 20);
    // The preset lists no velocity range, generate or division pitch, so those keep the values set
    // before the load.
    EXPECT_EQ (p.velocityRangeBottom->get(), 99);
    EXPECT_FALSE (p.generate->get());
    EXPECT_FLOAT_EQ (p.divisionPitch[5]->get(), 0.25f);
}
