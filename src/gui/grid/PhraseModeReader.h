#pragma once

#include "music/PhraseModes.h"
#include "processor/APVTS.h"

#include <cmath>

// The melody's phrase mode as the grid reads it: the "phraseMode" parameter's raw index, rounded
// and limited to the table; null when the parameter is missing or not a number.
inline const PhraseMode* currentPhraseMode (const juce::AudioProcessorValueTreeState& state)
{
    const auto* raw = state.getRawParameterValue ("phraseMode");
    if (raw == nullptr || phraseModes.empty())
        return nullptr;
    const auto value = raw->load();
    if (! std::isfinite (value))
        return nullptr;
    const auto index = juce::jlimit (0, (int) phraseModes.size() - 1, (int) std::lround (value));
    return &phraseModes[(size_t) index];
}
