// A host state that is damaged is refused whole: the load says so and keeps the current state.
#include "processor/ProcessorTestSupport.h"

#include "processor/PresetFileAccess.h"
#include "processor/PresetStorage.h"
#include "processor/StateBlob.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock framed (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String textOf (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

juce::String snapshotOf (CorvalinAudioProcessor& processor)
{
    return xmlOf (processor.parameterState.copyState()) + xmlOf (processor.getSharedState().state)
         + juce::String ((int) processor.isInstanceSyncEnabled());
}

// The state as the host would get it next: a "PARAM" entry for each parameter, once.
void expectEveryParameterOnce (CorvalinAudioProcessor& processor)
{
    const auto saved = saveState (processor);
    const auto parameters = readStateBlob (saved.getData(), (int) saved.getSize()).getChildWithName ("Parameters");
    ASSERT_TRUE (parameters.isValid());
    for (auto* parameter : processor.getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID;
        int entries = 0;
        for (const auto& child : parameters)
            entries += child.hasType ("PARAM") && child["id"].toString() == id ? 1 : 0;
        EXPECT_EQ (entries, 1) << id;
    }
}

struct Restore
{
    const char* name;
    juce::MemoryBlock blob;
};

// Loads each blob into a processor whose state differs from the one they were made from.
void expectEachRefused (CorvalinAudioProcessor& processor, const std::vector<Restore>& restores)
{
    setParameter (processor, "divisionPitch36", 0.75f);
    setParameter (processor, "corvalinDensity", 0.1f);
    processor.getSharedState().setTonic (7);
    const auto before = snapshotOf (processor);

    for (const auto& [name, blob] : restores)
    {
        EXPECT_FALSE (processor.restoreHostState (blob.getData(), (int) blob.getSize())) << name;
        EXPECT_EQ (snapshotOf (processor), before) << name;
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (snapshotOf (processor), before) << name;
        expectEveryParameterOnce (processor);
    }
}
} // namespace

TEST (HostStateLoad, DamageInTheMiddleOfTheDocumentRefusesItWhole)
{
    CorvalinAudioProcessor processor;
    setParameter (processor, "divisionPitch36", 0.25f);
    setParameter (processor, "corvalinDensity", 0.6f);
    processor.getSharedState().setTonic (4);
    const auto good = saveState (processor);
    const auto text = textOf (good);

    const auto damaged = [&text] (const char* from, const char* to)
    {
        EXPECT_TRUE (text.contains (from)) << from;
        return framed (text.replace (from, to));
    };
    expectEachRefused (processor, {
        { "a '<' inside an attribute value", damaged ("id=\"divisionPitch36\"", "id=\"d<visionPitch36\"") },
        { "an end tag of another element", damaged ("</Parameters>", "</Parameter>") },
        { "an attribute value without quotes", damaged ("tonic=\"4\"", "tonic=4") },
    });

    // The whole document still loads (its musical setting is older than the edit made since).
    EXPECT_TRUE (processor.restoreHostState (good.getData(), (int) good.getSize()));
    EXPECT_FLOAT_EQ (processor.parameterState.getParameter ("divisionPitch36")->getValue(), 0.25f);
    expectEveryParameterOnce (processor);
}

TEST (HostStateLoad, StateMissingItsLastCharacterIsRefused)
{
    CorvalinAudioProcessor processor;
    processor.getSharedState().setTonic (4);
    const auto good = saveState (processor);

    expectEachRefused (processor, {
        { "the blob without its last byte", juce::MemoryBlock (good.getData(), good.getSize() - 1) },
        { "the text without its last character", framed (textOf (good).dropLastCharacters (1)) },
    });
}

// The strict reading must not lose what earlier versions saved: the factory presets, and the
// host states and preset files kept as seeds of the fuzz corpus.
TEST (HostStateLoad, DocumentsSavedByEarlierVersionsStillRead)
{
    const auto corpus = juce::File (CORVALIN_SOURCE_DIR).getChildFile ("tests/fuzz/corpus");
    juce::StringArray names { "frozen", "older-version", "empty-root" };
    for (const auto& preset : getFactoryPresetNames())
    {
        EXPECT_TRUE (loadFactoryPreset (preset).isValid()) << preset;
        names.add (preset.replace (" ", "_"));
    }

    int read = 0;
    for (const auto& name : names)
    {
        juce::MemoryBlock state;
        if (corpus.getChildFile ("host_state_fuzz/seed-" + name).loadFileAsData (state) && ++read)
            EXPECT_TRUE (readStateBlob (state.getData(), (int) state.getSize()).isValid()) << name;
        if (const auto file = corpus.getChildFile ("user_preset_fuzz/seed-" + name); file.existsAsFile() && ++read)
            EXPECT_NE (readXmlFile (file), nullptr) << name;
    }
    EXPECT_EQ (read, 2 * getFactoryPresetNames().size() + 3);
}
