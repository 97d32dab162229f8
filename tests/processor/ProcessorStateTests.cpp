/*
 * Checks how the processor saves and restores its state. Saved bytes must match JUCE's binary XML
 * framing, and round trips keep the parameters, shared setting and sync flag. Broken, foreign,
 * truncated or fuzzed blobs must change nothing, and unreadable parameter values fall back to
 * defaults. A synced document replaces the live shared setting only when its stamp is newer, while
 * a preset replaces it regardless and carries no stamp or dirty mark. Restore also covers MPE
 * settings, tuning, colour scheme and frozen melody state. Helpers build framed blobs and take
 * snapshots to compare.
 */
#include "ProcessorTestSupport.h"

#include "engine/FrozenMelodyState.h"
#include "music/Identifiers.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"
#include "processor/StateBlob.h"

#include <gtest/gtest.h>

namespace
{
// Builds a framed blob: a 4-byte magic, a 4-byte length, the UTF-8 text and a trailing zero byte.
// The length defaults to the text's UTF-8 byte count, and both fields can be overridden to build
// broken frames. For example, text "abc" gives length 3 and 11 bytes in all.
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

// Joins the parameter tree, the active shared state and the sync flag (as 0 or 1) into one string,
// so a change to any of them shows as a difference.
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

    // At least the 8 header bytes, the terminator and one byte of text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length field counts only the text: for a 200-byte block, 200 - 8 - 1 = 191.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <GlobalState )")) << text;
    // The whole document is on one line.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.contains ("version=\"2\"")) << "the plug-in writes no version";

    // Exactly what JUCE itself writes for the same document.
    juce::MemoryBlock juceBlock;
    // JUCE rebuilds the framing from the parsed document; an exact byte match shows the plug-in
    // frames it the same way.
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
            // Stamp removed because a private copy restamps itself as it is filled.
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

    // Half the bytes: the header's length now points past the end.
    juce::MemoryBlock cutOff (good.getData(), good.getSize() / 2);
    juce::MemoryBlock eightBytes (good.getData(), 8);
    // Tonic 2 instead of 4, so any blob taken even in part would change the snapshot.
    const auto withOtherValues = goodText.replace ("tonic=\"4\"", "tonic=\"2\"");

    // Each case either breaks the framing or breaks the document inside a sound frame.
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
        // JUCE expands a self-referencing entity until the stack runs out.
        { "self-referencing entity", blobOf ("<!DOCTYPE GlobalState [<!ENTITY a \"&a;\">]>"
                                             + withOtherValues.fromFirstOccurrenceOf ("?> ", false, false).replace ("tonic=\"2\"", "tonic=\"&a;\"")) },
        { "document type declaration", blobOf ("<!DOCTYPE GlobalState SYSTEM \"/etc/passwd\">"
                                               + withOtherValues.fromFirstOccurrenceOf ("?> ", false, false)) },
    };

    // Every case must leave parameters, shared state and sync flag exactly as they were.
    const auto before = snapshotOf (processor);
    for (const auto& [name, blob] : cases)
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (snapshotOf (processor), before) << name;
    }
    // A null pointer with a nonzero size is ignored too.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshotOf (processor), before);

    // The same text in a sound frame is taken (its tonic is older, so only the parameters).
    restoreState (processor, blobOf (withOtherValues.replace ("corvalinDensity\" value=\"90.0\"", "corvalinDensity\" value=\"30.0\"")));
    // Density is stored in its own range (90.0 for the normalised 0.9 set above), so the replaced
    // 30.0 reads back as 30, while the tonic stays because the document is not newer.
    EXPECT_EQ (processor.parameters.corvalinDensity->get(), 30);
}

TEST (ProcessorState, DetachedDocumentGivesAPrivateCopyAndLeavesTheProcessWideStateAlone)
{
    CorvalinAudioProcessor processor;
    SyncListenerProbe probe;
    processor.addSyncStateListener (&probe);
    const auto processWide = xmlOf (processor.getSharedState().state);
    // Held to check afterwards that detaching left this object's contents untouched.
    auto& processWideState = processor.getSharedState();

    juce::MemoryBlock block;
    {
        // Detached first, so its tonic and harmony edits go into its private copy and not into the
        // state the processor under test shares.
        CorvalinAudioProcessor other;
        other.setInstanceSyncEnabled (false);
        other.getSharedState().setTonic (11);
        other.getSharedState().setHarmonicTypeId ("heptatonic");
        block = saveState (other);
    }
    restoreState (processor, block);

    EXPECT_FALSE (processor.isInstanceSyncEnabled());
    // One switch from synced to detached, so the probe is called once.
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

    // Makes the next edit's stamp strictly later than the saved one.
    juce::Thread::sleep (5);
    processor.getSharedState().setTonic (8); // newer edit, by any synced instance
    setParameter (processor, "corvalinDensity", 0.7f);
    restoreState (processor, block);

    EXPECT_EQ (processor.getSharedState().getTonic(), 8);
    // The parameters still come from the document: the normalised 0.1 reads as 10.
    EXPECT_EQ (processor.parameters.corvalinDensity->get(), 10);
}

// A parameter that never left its default is saved as an entry without a value; restoring the
// project must bring that default back, not keep what the instance has moved to since.
TEST (ProcessorState, ParameterSavedAtItsDefaultComesBackAsTheDefault)
{
    CorvalinAudioProcessor processor;
    const auto block = saveState (processor);
    const auto saved = readStateBlob (block.getData(), (int) block.getSize()).getChildWithName (APVTS::stateType);
    // The test only means something if the saved entry has an id but no value attribute.
    ASSERT_TRUE (saved.getChildWithProperty ("id", "divisionPitch5").isValid());
    ASSERT_FALSE (saved.getChildWithProperty ("id", "divisionPitch5").hasProperty ("value")) << "the case this is about";

    setParameter (processor, "divisionPitch5", 0.9f);
    restoreState (processor, block);
    // Back to 0.5 for "divisionPitch5" rather than the 0.9 it was moved to.
    EXPECT_FLOAT_EQ (processor.parameters.divisionPitch[4]->get(), 0.5f);
}

TEST (ProcessorState, ColourSchemeOfARestoredStateArrivesAfterTheLoad)
{
    CorvalinAudioProcessor processor;
    processor.parameterState.state.setProperty (IDs::colourScheme, "BurntOrange", nullptr);

    juce::MemoryBlock block;
    {
        CorvalinAudioProcessor other;
        other.parameterState.state.setProperty (IDs::colourScheme, "SlateBlue", nullptr);
        block = saveState (other);
    }
    restoreState (processor, block);
    // Right after the restore the old scheme is still in place; the document's scheme arrives
    // later through the message loop.
    EXPECT_EQ (processor.parameterState.getColourScheme(), "BurntOrange");

    pumpUntil ([&] { return processor.parameterState.getColourScheme() == "SlateBlue"; });
    EXPECT_EQ (processor.parameterState.getColourScheme(), "SlateBlue");
}

// MPE Mode and the bend ranges describe the synth a project drives: the host's restore brings
// back the project's, as saved or, where it saved none, the defaults every version read then.
// A preset never changes them.
TEST (ProcessorState, AProjectBringsBackItsMpeSettingsAndAPresetKeepsTheInstances)
{
    struct Mpe
    {
        bool enabled, upperZone;
        int memberChannels;
        double mpeBendRange, bendRange;
        bool operator== (const Mpe& o) const
        {
            return enabled == o.enabled && upperZone == o.upperZone && memberChannels == o.memberChannels
                && mpeBendRange == o.mpeBendRange && bendRange == o.bendRange;
        }
    };
    // Reads the sync flag's neighbour mpeEnabled from the tree, zone, member channels and MPE bend
    // range from getMpeSettings, and the plain bend range from its own getter.
    const auto read = [] (CorvalinAudioProcessor& p)
    {
        const auto mpe = p.parameterState.getMpeSettings();
        return Mpe { (bool) p.parameterState.state[IDs::mpeEnabled], mpe.upperZone, mpe.memberChannels,
                     mpe.pitchBendRange, p.parameterState.getPitchBendRange() };
    };
    const auto write = [] (juce::ValueTree parameters, const Mpe& m)
    {
        parameters.setProperty (IDs::mpeEnabled, m.enabled, nullptr);
        parameters.setProperty (IDs::mpeUpperZone, m.upperZone, nullptr);
        parameters.setProperty (IDs::mpeMemberChannels, m.memberChannels, nullptr);
        parameters.setProperty (IDs::mpePitchBendRange, m.mpeBendRange, nullptr);
        parameters.setProperty (IDs::pitchBendRange, m.bendRange, nullptr);
    };
    // The two settings differ in every field, so any field taken from the wrong side shows.
    const Mpe defaults { false, false, 15, 48.0, 2.0 }, custom { true, true, 7, 24.0, 12.0 };

    enum class Load { hostRestore, preset };
    struct Case
    {
        const char* what;
        Load load;
        Mpe instance;
        std::optional<Mpe> document; // none: saved without them, as by an instance that never set them
        bool withParameters;
        Mpe expected;
    };
    // A host restore takes the document's values, or the defaults when the document stored none.
    // It keeps the instance's only when the document has no Parameters child. A preset keeps the
    // instance's in every case.
    const Case cases[] {
        { "a project saved with MPE Mode on", Load::hostRestore, defaults, custom, true, custom },
        { "a project saved with it off, into an instance with it on", Load::hostRestore, custom, defaults, true, defaults },
        { "a project that saved none of them", Load::hostRestore, custom, std::nullopt, true, defaults },
        { "a document with no parameters at all", Load::hostRestore, custom, std::nullopt, false, custom },
        { "a preset saved with MPE Mode on", Load::preset, defaults, custom, true, defaults },
        { "a preset saved with it off, into an instance with it on", Load::preset, custom, defaults, true, custom },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CorvalinAudioProcessor processor;
        processor.setInstanceSyncEnabled (false);
        // A preset document, with every MPE property removed, so only what the case writes is
        // present.
        auto document = processor.createPresetState();
        auto parameters = document.getChildWithName (APVTS::stateType);
        for (const auto& id : { IDs::mpeEnabled, IDs::mpeUpperZone, IDs::mpeMemberChannels, IDs::mpePitchBendRange, IDs::pitchBendRange })
            parameters.removeProperty (id, nullptr);
        if (c.document)
            write (parameters, *c.document);
        if (! c.withParameters)
            document.removeChild (parameters, nullptr);

        write (processor.parameterState.state, c.instance);
        // Confirms the instance really holds its starting setting before the load.
        ASSERT_EQ (read (processor), c.instance);
        if (c.load == Load::hostRestore)
        {
            juce::MemoryBlock block;
            // Framed as a host would hand it to the processor.
            writeStateBlob (document, block);
            restoreState (processor, block);
        }
        else
        {
            // The guard wraps the preset load as it does in the preset cases elsewhere in these
            // tests.
            ScopedPresetLoad guard (processor, processor.getSharedState(), "Mine");
            processor.loadState (document, true, processor.isInstanceSyncEnabled());
        }
        EXPECT_EQ (read (processor), c.expected);
    }
}

TEST (ProcessorState, RestoreBringsTheTuningUpToDate)
{
    juce::MemoryBlock tuned, untuned;
    {
        CorvalinAudioProcessor source;
        // Detached, so the tuning and tonic set here live in a private copy.
        source.setInstanceSyncEnabled (false);
        source.getSharedState().setTuningPreset ("Harmonic");
        source.getSharedState().setTuningEnabled (true);
        source.getSharedState().setTonic (2);
        tuned = saveState (source);
        source.getSharedState().setTuningEnabled (false);
        // An empty preset name, so the second save holds standard tuning.
        source.getSharedState().setTuningPreset ({});
        untuned = saveState (source);
    }

    CorvalinAudioProcessor processor;
    restoreState (processor, tuned);
    EXPECT_TRUE (processor.tuning.enabled.load());
    EXPECT_EQ (processor.tuning.getPresetName(), "Harmonic");
    EXPECT_EQ (processor.tuning.getTonic(), 2);
    EXPECT_DOUBLE_EQ (processor.tuning.getCents()[10], 968.8);

    // Cleared so the expectation below proves the second restore set it.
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
    // Marked dirty so the test can show the preset load clears the mark.
    active.setDirty (true);
    // 99 is in the parameter's own range, converted to the normalised value setParameter takes.
    setParameter (processor, "velocityRangeBottom", processor.parameters.velocityRangeBottom->convertTo0to1 (99.0f));
    setParameter (processor, "divisionPitch5", 0.25f);
    setParameter (processor, "generate", 0.0f);

    const auto document = loadFactoryPreset ("Heptatonic");
    ASSERT_TRUE (document.isValid());
    {
        // While the guard lives, processing is paused and dirty marking is suppressed once; both
        // end when it leaves scope.
        ScopedPresetLoad guard (processor, active, "Heptatonic");
        EXPECT_TRUE (processor.isPausedForStateLoad());
        EXPECT_EQ (active.dirtySuppressionCount.load(), 1);
        processor.loadState (document, true, processor.isInstanceSyncEnabled());
        processor.engine.refreshFromState();
    }
    EXPECT_FALSE (processor.isPausedForStateLoad());
    EXPECT_EQ (active.dirtySuppressionCount.load(), 0);

    auto& loaded = processor.getSharedState();
    EXPECT_EQ (loaded.getHarmonicTypeId(), "heptatonic");
    // The preset's tonic replaces 6 even though the live setting was edited later than the preset
    // was saved.
    EXPECT_EQ (loaded.getTonic(), 0);
    EXPECT_FALSE ((bool) loaded.state[IDs::dirty]);
    // The loaded setting gets a fresh stamp and no dirty mark.
    EXPECT_GT ((juce::int64) loaded.state[IDs::lastModified], 0);
    EXPECT_TRUE (processor.isInstanceSyncEnabled());

    // The parameters a preset does not list keep their values; those it lists take its values.
    EXPECT_EQ (processor.parameters.velocityRangeBottom->get(), 99);
    EXPECT_FLOAT_EQ (processor.parameters.divisionPitch[4]->get(), 0.25f); // "divisionPitch5"
    EXPECT_FALSE (processor.parameters.generate->get());
    // Density is listed by the preset, so it takes the preset's 20.
    EXPECT_EQ (processor.parameters.corvalinDensity->get(), 20);
}

TEST (ProcessorState, PresetDocumentCarriesNoSyncFlagStampOrDirtyMark)
{
    CorvalinAudioProcessor processor;
    processor.getSharedState().setTonic (1);
    processor.getSharedState().setDirty (true);
    const auto preset = processor.createPresetState();

    EXPECT_EQ (preset.getType(), IDs::GlobalState);
    // The root carries no properties, so no sync flag.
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
        // Saves the processor and lists the types of the saved document's children in order.
        const auto document = readStateBlob (saveState (processor).getData(), (int) saveState (processor).getSize());
        juce::StringArray types;
        for (const auto& child : document)
            types.add (child.getType().toString());
        return types.joinIntoString (",");
    };
    EXPECT_EQ (childTypes(), "Parameters,SharedState");
    setParameter (processor, "generate", 0.0f);
    // The frozen child is added only after generate goes off.
    EXPECT_EQ (childTypes(), "Parameters,SharedState,FrozenState");
}

namespace
{
// A host transport that plays at a fixed tempo from sample 0.
struct PlayingHost final : juce::AudioPlayHead
{
    // Reports a steadily playing transport at 48000 Hz. The quarter-note position comes from
    // seconds times bpm over 60: for example, 48000 samples at 133 bpm give 1 s and about 2.2167
    // quarter notes.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature {});
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / 48000.0);
        info.setPpqPosition ((double) samples / 48000.0 * bpm / 60.0);
        info.setIsPlaying (true);
        return info;
    }
    double bpm = 133.0;
    juce::int64 samples = 0;
};

// Installs the host only for the run and removes it afterwards, so the processor keeps no pointer
// to it. Each block gets a fresh MIDI buffer, and the host's position moves 512 samples per block.
void runBlocks (CorvalinAudioProcessor& processor, int count, PlayingHost* host = nullptr)
{
    juce::AudioBuffer<float> buffer (2, 512);
    processor.setPlayHead (host);
    for (int i = 0; i < count; ++i)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        if (host != nullptr)
            host->samples += 512;
    }
    processor.setPlayHead (nullptr);
}

// Flattens the frozen melody's words into the pitch of each note, in order.
std::vector<int> frozenMelodyPitches (CorvalinAudioProcessor& processor)
{
    std::vector<int> pitches;
    const auto melody = processor.engine.createFrozenState().getChildWithName (IDs::FrozenMelody);
    for (const auto& word : melody)
        for (const auto& note : word)
            pitches.push_back (note["pitch"]);
    return pitches;
}
} // namespace

// Saved frozen at tonic 7, restored into a fresh instance (tonic 0) whose loop has been playing:
// the melody keeps its pitches, and the division pitches are the document's, not the old loop's.
TEST (ProcessorState, FrozenRoundTripAtAnotherTonicIntoAnInstanceThatHasPlayed)
{
    juce::MemoryBlock block;
    juce::Array<float> savedPitches;
    {
        CorvalinAudioProcessor original;
        original.getSharedState().setTonic (7);
        for (int i = 0; i < Parameters::numDivisionPitchParameters; ++i)
            original.parameters.divisionPitch[(size_t) i]->setValueNotifyingHost (0.05f + 0.014f * (float) i);
        setParameter (original, "generate", 0.0f);

        FrozenMelodyState frozen;
        MelodyWord word;
        for (const int pitch : { 67, 69, 71 })
            word.push_back (MelodyNote { pitch, 2, 90 });
        frozen.frozenMelody.push_back (word);
        frozen.phraseOnsetPosition = 0;
        // Installs the three-note word as frozen state at tonic 7.
        original.engine.restoreFrozenState (frozen.toValueTree(), 7);
        ASSERT_EQ (frozenMelodyPitches (original), (std::vector<int> { 67, 69, 71 }));

        for (auto* p : original.parameters.divisionPitch)
            savedPitches.add (p->get());
        block = saveState (original);
    }

    CorvalinAudioProcessor restored;
    ASSERT_EQ (restored.getSharedState().getTonic(), 0);
    prepare (restored, 48000.0, 512);
    {
        // The engine's mutex is held while playback is started by hand.
        const std::lock_guard<std::mutex> lock (restored.engine.engineMutex);
        restored.engine.manualStart = true;
        restored.engine.startPlayback();
    }
    PlayingHost host;
    // 200 blocks at 133 bpm give the loop time to run and change its own state before the restore.
    runBlocks (restored, 200, &host);
    pumpMessages (60);

    restoreState (restored, block);
    // One block after the restore, so the engine runs on the restored state before it is read.
    runBlocks (restored, 1);
    pumpMessages (60);

    EXPECT_EQ (restored.getSharedState().getTonic(), 7);
    EXPECT_EQ (frozenMelodyPitches (restored), (std::vector<int> { 67, 69, 71 }));
    juce::Array<float> restoredPitches;
    for (auto* p : restored.parameters.divisionPitch)
        restoredPitches.add (p->get());
    EXPECT_EQ (restoredPitches, savedPitches);
}

// The first instance of a project follows the host's tempo before the host restores the project:
// that report is not an edit, so the project's musical setting still comes back.
TEST (ProcessorState, HostTempoReportedBeforeTheRestoreLeavesTheProjectsSettingToWin)
{
    juce::MemoryBlock block;
    {
        CorvalinAudioProcessor original;
        original.getSharedState().setTonic (9);
        original.getSharedState().setBpm (97);
        block = saveState (original);
    }

    CorvalinAudioProcessor restored;
    ASSERT_TRUE (restored.getSharedState().getDawSync());
    prepare (restored, 48000.0, 512);
    PlayingHost host;
    runBlocks (restored, 4, &host);
    // Up to 100 rounds of 20, until the tempo arrives.
    for (int i = 0; i < 100 && restored.getSharedState().getDawBpm() != 133.0; ++i)
        pumpMessages (20); // the engine's timer hands the host tempo over
    ASSERT_DOUBLE_EQ (restored.getSharedState().getDawBpm(), 133.0);
    // No stamp after the host tempo report: it did not count as an edit, so the saved setting can
    // still win.
    EXPECT_FALSE (restored.getSharedState().state.hasProperty (IDs::lastModified));

    restoreState (restored, block);
    EXPECT_EQ (restored.getSharedState().getTonic(), 9);
    EXPECT_EQ (restored.getSharedState().getBpm(), 97);
}

// A load reports whether it restored anything; what is not ours, or holds nothing, is refused.
TEST (ProcessorState, LoadsThatRestoreNothingReportFailureAndChangeNothing)
{
    CorvalinAudioProcessor processor;
    processor.getSharedState().setTonic (4);
    const auto good = saveState (processor);
    const auto goodText = juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);
    const auto before = snapshotOf (processor);

    // Each is well enough framed to reach the reader, but holds nothing of ours or is damaged
    // inside.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> refused {
        { "another plug-in's state", blobOf (R"(<?xml version="1.0" encoding="UTF-8"?> <PluginState><PARAM id="gain" value="1"/></PluginState>)") },
        { "empty root", blobOf ("<GlobalState/>") },
        { "root with unknown children only", blobOf ("<GlobalState><Something/></GlobalState>") },
        { "truncated document", blobOf (goodText.dropLastCharacters (goodText.length() / 2)) },
        { "unknown entity in the middle", blobOf (goodText.replace ("tonic=\"4\"", "tonic=\"&bogus;\"")) },
    };
    for (const auto& [name, blob] : refused)
    {
        // The call reports failure, and the snapshot shows nothing was taken.
        EXPECT_FALSE (processor.restoreHostState (blob.getData(), (int) blob.getSize())) << name;
        EXPECT_EQ (snapshotOf (processor), before) << name;
    }
    // The saved state is still accepted.
    EXPECT_TRUE (processor.restoreHostState (good.getData(), (int) good.getSize()));

    // Damage inside a PARAM id is dropped; a well-formed unknown entry is kept for newer versions.
    const auto damaged = goodText.replace ("<PARAM id=\"corvalinDensity\"", "<PARAM id=\"cor<valin\" value=\"3\"/><PARAM id=\"futureKnob\" value=\"3\"/><PARAM id=\"corvalinDensity\"");
    ASSERT_NE (damaged, goodText);
    // Escaped so the document stays well-formed XML while the id keeps its "<".
    const auto damagedBlob = blobOf (damaged.replace ("cor<valin", "cor&lt;valin"));
    ASSERT_TRUE (processor.restoreHostState (damagedBlob.getData(), (int) damagedBlob.getSize()));
    // Saved again so the kept and dropped entries can be read back.
    const auto resaved = readStateBlob (saveState (processor).getData(), (int) saveState (processor).getSize());
    const auto parameters = resaved.getChildWithName ("Parameters");
    EXPECT_FALSE (parameters.getChildWithProperty ("id", "cor<valin").isValid());
    EXPECT_TRUE (parameters.getChildWithProperty ("id", "futureKnob").isValid());
}

namespace
{
// Loads a stored fuzzing input from the source tree's corpus. An EXPECT rather than an ASSERT lets
// the test go on with an empty block if the file cannot be read.
juce::MemoryBlock fuzzFinding (const char* target, const char* name)
{
    juce::MemoryBlock bytes;
    const auto file = juce::File (CORVALIN_SOURCE_DIR).getChildFile ("tests/fuzz/corpus").getChildFile (target).getChildFile (name);
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}
} // namespace

TEST (ProcessorState, OverlongUtf8IsRefusedBeforeJuceReadsIt)
{
    CorvalinAudioProcessor processor;
    const auto goodText = [&processor]
    {
        const auto good = saveState (processor);
        return juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);
    }();
    const auto before = snapshotOf (processor);

    // The fuzzed pattern text (its first byte picks a rotation) as the clave of a state that
    // also changes a parameter: taken in part, the parameter would show it.
    const auto finding = fuzzFinding ("pattern_text_fuzz", "crash-overlong-utf8");
    ASSERT_GT (finding.getSize(), 1u);
    // A leading 3 on the density value, so a document taken even in part would change the
    // snapshot.
    const auto marked = goodText.replace ("corvalinDensity\" value=\"", "corvalinDensity\" value=\"3");
    ASSERT_NE (marked, goodText);
    // Just past "<SharedState " (13 characters), so the clave attribute goes before the others. A
    // missed search gives -1 + 13 = 12, which the next assert refuses.
    const auto at = marked.indexOf ("<SharedState ") + 13;
    ASSERT_GT (at, 13);

    juce::MemoryOutputStream text;
    text << marked.substring (0, at) << "clave=\"";
    // Its control characters (which the XML reading refuses on its own) left out.
    for (size_t i = 1; i < finding.getSize(); ++i)
        if ((unsigned char) finding[i] >= 0x20)
            text.writeByte (finding[i]);
    text << "\" " << marked.substring (at);
    const auto document = text.getMemoryBlock();

    // Framed by hand because the document is raw bytes rather than a juce::String.
    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) document.getSize());
    blob << document;
    blob.writeByte (0);
    // The reader refuses it before parsing, so the processor below must not take any of it either.
    EXPECT_FALSE (readStateBlob (blob.getData(), (int) blob.getDataSize()).isValid());
    processor.setStateInformation (blob.getData(), (int) blob.getDataSize());
    EXPECT_EQ (snapshotOf (processor), before);
}

TEST (ProcessorState, ParameterValuesWithHugeExponentsReadAsTheDefault)
{
    CorvalinAudioProcessor processor;
    const auto finding = fuzzFinding ("host_state_fuzz", "crash-exponent-overflow");
    // The stored finding goes through setStateInformation first; the rest of the test works on the
    // processor it leaves.
    processor.setStateInformation (finding.getData(), (int) finding.getSize());

    setParameter (processor, "minPhraseSpacing", 0.9f);
    const auto good = saveState (processor);
    const auto goodText = juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);
    const auto start = goodText.indexOf ("<PARAM id=\"minPhraseSpacing\"");
    ASSERT_GE (start, 0);
    // Index just past the "/>" that closes the minPhraseSpacing entry, so the splice replaces that
    // entry whole.
    const auto end = goodText.indexOf (start, "/>") + 2;
    const auto withEntries = [&] (const juce::String& entries)
    { return blobOf (goodText.substring (0, start) + entries + goodText.substring (end)); };
    const auto entry = [] (const char* type, const juce::String& value)
    { return juce::String ("<") + type + " id=\"minPhraseSpacing\" value=\"" + value + "\"/>"; };
    // The parameter's default, read as an int, is what every unreadable value must give.
    const auto fallback = (int) *getParameterDefault ("minPhraseSpacing");

    // An overflowing exponent, a huge mantissa, nan, inf and an empty value must each read as the
    // default.
    for (const auto* value : { "1e999999999999", "004852094E875647229144", "nan", "inf", "" })
    {
        // Moved away first, so the default can only come from the restore.
        setParameter (processor, "minPhraseSpacing", 0.9f);
        restoreState (processor, withEntries (entry ("PARAM", value)));
        EXPECT_EQ (processor.parameters.minPhraseSpacing->get(), fallback) << value;
    }

    // As in the finding: JUCE would take the value of an entry of another type carrying the id.
    restoreState (processor, withEntries (entry ("PARAM", "12") + " " + entry ("PAIAM", "004852094E875647229144")));
    // The entry of another type carrying the same id is ignored; the PARAM entry's 12 is taken.
    EXPECT_EQ (processor.parameters.minPhraseSpacing->get(), 12);
    // Only PARAM children are kept in the tree, so the other-type entry does not survive.
    for (const auto& child : processor.parameterState.state)
        EXPECT_TRUE (child.hasType ("PARAM")) << child.getType().toString();
}
