#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// How the melody places its phrases; the three flags are copied by the melody generator.
struct PhraseMode
{
    juce::String name; // also the choice text of the "phraseMode" parameter
    bool fixEnding = false;
    bool fixBeginning = false;
    bool direct = false; // phrases play on request instead of being placed in the cycle
};

// Index = value of the "phraseMode" choice parameter. Created at library load; read-only from
// any thread afterwards.
extern const std::vector<PhraseMode> phraseModes;

// The names of phraseModes in the same order.
extern const juce::StringArray phraseModeNames;
