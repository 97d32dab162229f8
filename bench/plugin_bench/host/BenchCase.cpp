#include "BenchCase.h"

#include "GlobalStateEditor.h"

juce::String getBenchCaseName (BenchCase benchCase)
{
    switch (benchCase)
    {
        case BenchCase::denseLoop: return "dense loop";
        case BenchCase::longMelody: return "long melody";
        case BenchCase::changes: return "changes/s";
    }
    return {};
}

namespace
{
// One chord per division, rows in the document's order (the first row is the last chord).
juce::String makeCellStates (int chords, int divisions)
{
    juce::StringArray rows;
    for (int row = 0; row < chords; ++row)
    {
        const auto chord = chords - 1 - row;
        juce::String cells;
        for (int d = 0; d < divisions; ++d)
            cells << ((d * chords / divisions) == chord ? "1" : "0");
        rows.add (cells);
    }
    return rows.joinIntoString (",");
}

struct Harmony
{
    const char* id;
    int chords;
    const char* divisions;
    int divisionCount;
    const char* clave;
    const char* swing;
};

// The settings of the preset documents: divisions "64" at index 0 is the dense loop.
const Harmony harmonies[] {
    { "overtone_1", 3, "64", 64, "(2)x32", "1111" },
    { "heptatonic", 6, "48 (16x3)", 48, "(3)x16", "111" },
    { "hexatonic_1", 2, "16", 16, "(332)x2", "1111" },
};
} // namespace

BenchCaseScript::BenchCaseScript (BenchCase c, HostedInstance& i) : benchCase (c), instance (i) {}

juce::MemoryBlock BenchCaseScript::makeDocument (int variant, bool melody, const juce::String& tuning)
{
    const auto& harmony = harmonies[variant];
    const auto bpm = benchCase == BenchCase::denseLoop ? 300 : 120;

    auto edited = GlobalStateEditor::edit (initialState, [&] (juce::XmlElement& doc)
    {
        using E = GlobalStateEditor;
        E::setSharedProperty (doc, "dawSync", true);
        E::setSharedProperty (doc, "bpm", bpm);
        E::setSharedProperty (doc, "tempoMultiplier", "1");
        E::setSharedProperty (doc, "harmonicTypeId", harmony.id);
        E::setSharedProperty (doc, "divisions", harmony.divisions);
        E::setSharedProperty (doc, "clave", harmony.clave);
        E::setSharedProperty (doc, "swing", harmony.swing);
        E::setSharedProperty (doc, "cellStates", makeCellStates (harmony.chords, harmony.divisionCount));
        E::setSharedProperty (doc, "rhythmicDisplacement", 0);
        E::setSharedProperty (doc, "tuningEnabled", tuning.isNotEmpty());
        E::setSharedProperty (doc, "tuningPreset", tuning);
        E::setSharedProperty (doc, "preset", juce::String ("Bench ") + harmony.id);
        E::setParameterTreeProperty (doc, "melodyOutput", melody);
        E::setParameterTreeProperty (doc, "fixedEndingPosition", harmony.divisionCount - 1);
        E::setParameterTreeProperty (doc, "fixedBeginningPosition", 0);
    });
    return edited.isEmpty() ? initialState : edited;
}

void BenchCaseScript::setUp()
{
    initialState = instance.getState();

    // Parameters first, as automation; then the state that carries them along with the
    // settings that are not parameters.
    switch (benchCase)
    {
        case BenchCase::denseLoop:
        case BenchCase::changes:
            instance.setParameterText ("Accomp Density", "100");
            tempo = benchCase == BenchCase::denseLoop ? 300.0 : 120.0;
            break;
        case BenchCase::longMelody:
            instance.setParameterText ("Melody Phrase Mode", "Fix Phrase Ending");
            instance.setParameterText ("Melody Phrase Length Min", "8");
            instance.setParameterText ("Melody Phrase Length Max", "8");
            instance.setParameterText ("Melody Development", "100");
            break;
    }

    // Let one block carry the parameter changes into the plug-in before its state is read.
    instance.process (64, TransportState {});
    initialState = instance.getState();

    switch (benchCase)
    {
        case BenchCase::denseLoop:
            instance.setState (makeDocument (0, false, "Harmonic"));
            break;
        case BenchCase::longMelody:
            instance.setState (makeDocument (0, true, {}));
            break;
        case BenchCase::changes:
            documents = { makeDocument (0, false, "Harmonic"),
                          makeDocument (1, true, "7-EDO"),
                          makeDocument (2, false, "JI - (9/8)"),
                          makeDocument (0, true, {}) };
            instance.setState (documents[0]);
            break;
    }
    playing = true;
}

void BenchCaseScript::atSecond (int second)
{
    if (benchCase != BenchCase::changes)
        return;

    // Every second the transport starts or stops and another preset document is loaded,
    // which switches the output and the tuning as well.
    playing = ! playing;
    instance.setState (documents[(size_t) second % documents.size()]);
}
