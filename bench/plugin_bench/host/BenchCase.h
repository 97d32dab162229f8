#pragma once

#include "HostedInstance.h"

// The three workloads a host puts on the plug-in, each set up through the plug-in's
// parameters and its saved "GlobalState" document, as a host can.
enum class BenchCase
{
    denseLoop,    // loop at 64 divisions, density 100, tempo 300, Harmonic tuning
    longMelody,   // melody in Fix Phrase Ending, maximum words, development 100
    changes       // start/stop, output switch, preset load and tuning change every second
};

juce::String getBenchCaseName (BenchCase benchCase);

// What the host does to one instance for a case: the set-up before processing, the transport
// it plays, and the changes it makes between two seconds of audio (message thread).
class BenchCaseScript
{
public:
    BenchCaseScript (BenchCase benchCase, HostedInstance& instance);

    // Message thread, before the first block.
    void setUp();
    // Message thread, after `second` whole seconds of audio (1, 2, ...).
    void atSecond (int second);

    bool isTransportPlaying() const { return playing; }
    double getTempo() const { return tempo; }

private:
    // A copy of the instance's state edited into one of the case's documents; empty when the
    // plug-in keeps no "GlobalState" (the baseline), which then gets its own state back.
    juce::MemoryBlock makeDocument (int variant, bool melody, const juce::String& tuning);

    BenchCase benchCase;
    HostedInstance& instance;
    juce::MemoryBlock initialState;
    std::vector<juce::MemoryBlock> documents; // preset documents of the changes case
    bool playing = true;
    double tempo = 120.0;
};
