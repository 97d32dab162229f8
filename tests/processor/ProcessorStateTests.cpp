#include "ProcessorTestSupport.h"

#include "music/Identifiers.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"
#include "processor/StateBlob.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock blobOf (const juce::String& text, juce::uint32 magic = 0x21324356, std::optional<juce::uint32> length = {})
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt ((int) length.value_or ((juce::uint32) text.getNumBytesAsUTF8()));
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A private copy stamps its own change time as it is filled, so that stamp is left out.
juce::String sharedXmlOf (SharedState& state)
{
    auto copy = state.state.createCopy();
    copy.removeProperty (IDs::lastModified, nullptr);
    return xmlOf (copy);
}

juce::String snapshotOf (CorvalinAudioProcessor& processor)
{
    return xmlOf (processor.parameterState.copyState()) + xmlOf (processor.getSharedState().state)
         + juce::String ((int) processor.isInstanceSyncEnabled());
}
} // namespace

TEST (ProcessorState, SavedBytesAreJuceBinaryXmlFraming)
{
    CorvalinAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <GlobalState )")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.contains ("version=\"2\"")) << "the plug-in writes no version";

    // Exactly what JUCE itself writes for the same document.
    juce::MemoryBlock juceBlock;
    auto xml = juce::parseXML (text.fromFirstOccurrenceOf ("?> ", false, false));
    ASSERT_NE (xml, nullptr);
    juce::AudioProcessor::copyXmlToBinary (*xml, juceBlock);
    EXPECT_EQ (juceBlock, block);
}

TEST (ProcessorState, RoundTripIntoAFreshInstanceKeepsParametersSharedStateAndSyncFlag)
{
    for (const bool sync : { true, false })
    {
        SCOPED_TRACE (sync ? "synced" : "detached");
        juce::MemoryBlock block;
        juce::String expectedShared;
        juce::Array<float> expectedParameters;
        {
            CorvalinAudioProcessor original;
            original.setInstanceSyncEnabled (sync);
            setParameter (original, "corvalinDensity", 0.55f);
            setParameter (original, "divisionPitch7", 0.125f);
            setParameter (original, "phraseMode", 1.0f);
            original.parameterState.state.setProperty (IDs::accentPattern, "1001", nullptr);
            original.getSharedState().setTonic (9);
            original.getSharedState().setBpm (97);
            expectedParameters = parameterValues (original);
            expectedShared = sharedXmlOf (original.getSharedState());
            block = saveState (original);
        }

        CorvalinAudioProcessor restored;
        restoreState (restored, block);
        EXPECT_EQ (restored.isInstanceSyncEnabled(), sync);
        EXPECT_EQ (parameterValues (restored), expectedParameters);
        EXPECT_EQ (sharedXmlOf (restored.getSharedState()), expectedShared);
        EXPECT_EQ (restored.parameterState.state[IDs::accentPattern].toString(), "1001");
    }
}

TEST (ProcessorState, BrokenBlobsAreIgnoredWhole)
{
    CorvalinAudioProcessor processor;
    processor.getSharedState().setTonic (4);
    setParameter (processor, "corvalinDensity", 0.9f);
    const auto good = saveState (processor);
    const auto goodText = juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);

    juce::MemoryBlock cutOff (good.getData(), good.getSize() / 2);
    juce::MemoryBlock eightBytes (good.getData(), 8);
    const auto withOtherValues = goodText.replace ("tonic=\"4\"", "tonic=\"2\"");

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", {} },
        { "exactly 8 bytes", eightBytes },
        { "cut off in the middle", cutOff },
        { "length 0", blobOf (withOtherValues, 0x21324356, 0u) },
        { "length beyond the end", blobOf (withOtherValues, 0x21324356, (juce::uint32) withOtherValues.getNumBytesAsUTF8() + 50) },
        { "wrong magic", blobOf (withOtherValues, 0x21324357) },
        { "text cut inside the document", blobOf (withOtherValues.dropLastCharacters (30)) },
        { "not XML", blobOf ("tonic=2 and then some") },
        { "another root", blobOf (R"(<?xml version="1.0" encoding="UTF-8"?> <SharedState tonic="2"/>)") },
        { "bare tree without the framing", juce::MemoryBlock (withOtherValues.toRawUTF8(), withOtherValues.getNumBytesAsUTF8()) },
    };

    const auto before = snapshotOf (processor);
    for (const auto& [name, blob] : cases)
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (snapshotOf (processor), before) << name;
    }
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshotOf (processor), before);

    // The same text in a sound frame is taken (its tonic is older, so only the parameters).
    restoreState (processor, blobOf (withOtherValues.replace ("corvalinDensity\" value=\"90.0\"", "corvalinDensity\" value=\"30.0\"")));
    EXPECT_EQ (processor.parameters.corvalinDensity->get(), 30);
}

TEST (ProcessorState, DetachedDocumentGivesAPrivateCopyAndLeavesTheProcessWideStateAlone)
{
    CorvalinAudioProcessor processor;
    SyncListenerProbe probe;
    processor.addSyncStateListener (&probe);
    const auto processWide = xmlOf (processor.getSharedState().state);
    auto& processWideState = processor.getSharedState();

    juce::MemoryBlock block;
    {
        CorvalinAudioProcessor other;
        other.setInstanceSyncEnabled (false);
        other.getSharedState().setTonic (11);
        other.getSharedState().setHarmonicTypeId ("heptatonic");
        block = saveState (other);
    }
    restoreState (processor, block);

    EXPECT_FALSE (processor.isInstanceSyncEnabled());
    EXPECT_EQ (probe.calls, 1);
    EXPECT_NE (&processor.getSharedState(), &processWideState);
    EXPECT_EQ (processor.getSharedState().getTonic(), 11);
    EXPECT_EQ (processor.getSharedState().getHarmonicTypeId(), "heptatonic");
    EXPECT_EQ (xmlOf (processWideState.state), processWide);
    processor.removeSyncStateListener (&probe);
}

TEST (ProcessorState, OlderSyncedDocumentKeepsTheNewerSharedStateButTakesTheParameters)
{
    CorvalinAudioProcessor processor;
    processor.getSharedState().setTonic (3);
    setParameter (processor, "corvalinDensity", 0.1f);
    const auto block = saveState (processor);

    juce::Thread::sleep (5);
    processor.getSharedState().setTonic (8); // newer edit, by any synced instance
    setParameter (processor, "corvalinDensity", 0.7f);
    restoreState (processor, block);

    EXPECT_EQ (processor.getSharedState().getTonic(), 8);
    EXPECT_EQ (processor.parameters.corvalinDensity->get(), 10);
}

TEST (ProcessorState, ColourSchemeOfARestoredStateArrivesAfterTheLoadAndDeviceSettingsStay)
{
    CorvalinAudioProcessor processor;
    processor.parameterState.state.setProperty (IDs::colourScheme, "BurntOrange", nullptr);
    processor.parameterState.state.setProperty (IDs::mpeEnabled, true, nullptr);

    juce::MemoryBlock block;
    {
        CorvalinAudioProcessor other;
        other.parameterState.state.setProperty (IDs::colourScheme, "SlateBlue", nullptr);
        other.parameterState.state.setProperty (IDs::mpeEnabled, false, nullptr);
        block = saveState (other);
    }
    restoreState (processor, block);
    EXPECT_EQ (processor.parameterState.getColourScheme(), "BurntOrange");
    EXPECT_TRUE ((bool) processor.parameterState.state[IDs::mpeEnabled]);

    pumpMessages (50);
    EXPECT_EQ (processor.parameterState.getColourScheme(), "SlateBlue");
    EXPECT_TRUE ((bool) processor.parameterState.state[IDs::mpeEnabled]);
}

TEST (ProcessorState, RestoreBringsTheTuningUpToDate)
{
    juce::MemoryBlock tuned, untuned;
    {
        CorvalinAudioProcessor source;
        source.setInstanceSyncEnabled (false);
        source.getSharedState().setTuningPreset ("Harmonic");
        source.getSharedState().setTuningEnabled (true);
        source.getSharedState().setTonic (2);
        tuned = saveState (source);
        source.getSharedState().setTuningEnabled (false);
        source.getSharedState().setTuningPreset ({});
        untuned = saveState (source);
    }

    CorvalinAudioProcessor processor;
    restoreState (processor, tuned);
    EXPECT_TRUE (processor.tuning.enabled.load());
    EXPECT_EQ (processor.tuning.getPresetName(), "Harmonic");
    EXPECT_EQ (processor.tuning.getTonic(), 2);
    EXPECT_DOUBLE_EQ (processor.tuning.getCents()[10], 968.8);

    processor.tuning.resetPending = false;
    restoreState (processor, untuned);
    EXPECT_FALSE (processor.tuning.enabled.load());
    EXPECT_TRUE (processor.tuning.isStandard());
    EXPECT_TRUE (processor.tuning.resetPending.load()) << "notes retuned before must be ended";
}

TEST (ProcessorState, PresetLoadReplacesTheSharedStateWhateverItsAgeAndLeavesItClean)
{
    CorvalinAudioProcessor processor;
    auto& active = processor.getSharedState();
    active.setTonic (6);
    active.setDirty (true);

    const auto document = loadFactoryPreset ("Heptatonic");
    ASSERT_TRUE (document.isValid());
    {
        ScopedPresetLoad guard (processor, active, "Heptatonic");
        EXPECT_TRUE (processor.isSuspended());
        EXPECT_EQ (active.dirtySuppressionCount.load(), 1);
        processor.loadState (document, true, processor.isInstanceSyncEnabled());
        processor.engine.refreshFromState();
    }
    EXPECT_FALSE (processor.isSuspended());
    EXPECT_EQ (active.dirtySuppressionCount.load(), 0);

    auto& loaded = processor.getSharedState();
    EXPECT_EQ (loaded.getHarmonicTypeId(), "heptatonic");
    EXPECT_EQ (loaded.getTonic(), 0);
    EXPECT_FALSE ((bool) loaded.state[IDs::dirty]);
    EXPECT_GT ((juce::int64) loaded.state[IDs::lastModified], 0);
    EXPECT_TRUE (processor.isInstanceSyncEnabled());
}

TEST (ProcessorState, PresetDocumentCarriesNoSyncFlagStampOrDirtyMark)
{
    CorvalinAudioProcessor processor;
    processor.getSharedState().setTonic (1);
    processor.getSharedState().setDirty (true);
    const auto preset = processor.createPresetState();

    EXPECT_EQ (preset.getType(), IDs::GlobalState);
    EXPECT_EQ (preset.getNumProperties(), 0);
    ASSERT_EQ (preset.getNumChildren(), 2);
    EXPECT_EQ (preset.getChild (0).getType().toString(), "Parameters");
    const auto shared = preset.getChild (1);
    EXPECT_EQ (shared.getType(), IDs::SharedState);
    EXPECT_FALSE (shared.hasProperty (IDs::dirty));
    EXPECT_FALSE (shared.hasProperty (IDs::lastModified));
    EXPECT_EQ ((int) shared[IDs::tonic], 1);
}

TEST (ProcessorState, FrozenStateIsSavedOnlyWhileGenerateIsOff)
{
    CorvalinAudioProcessor processor;
    const auto childTypes = [&]
    {
        const auto document = readStateBlob (saveState (processor).getData(), (int) saveState (processor).getSize());
        juce::StringArray types;
        for (const auto& child : document)
            types.add (child.getType().toString());
        return types.joinIntoString (",");
    };
    EXPECT_EQ (childTypes(), "Parameters,SharedState");
    setParameter (processor, "generate", 0.0f);
    EXPECT_EQ (childTypes(), "Parameters,SharedState,FrozenState");
}
