#pragma once

#include "music/PhraseModes.h"
#include "processor/APVTS.h"

#include <cmath>

// The melody's phrase mode as the grid reads it: the "phraseMode" parameter's index, rounded
// and limited to the table; null when the parameter is missing or not a number.
// The value comes from the parameter itself, not from the tree's raw value: a parameter calls
// its listeners newest first, so the tree's copy is still the old one inside a listener that
// was attached after the tree (the grid container's phrase-mode attachment).
inline const PhraseMode* currentPhraseMode (const juce::AudioProcessorValueTreeState& state)
{
    const auto* parameter = state.getParameter ("phraseMode");
    if (parameter == nullptr || phraseModes.empty())
        return nullptr;
    const auto value = parameter->convertFrom0to1 (parameter->getValue());
    if (! std::isfinite (value))
        return nullptr;
    const auto index = juce::jlimit (0, (int) phraseModes.size() - 1, (int) std::lround (value));
    return &phraseModes[(size_t) index];
}
