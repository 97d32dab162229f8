#pragma once

#include "MelodyTypes.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The frozen music of one instance as the plug-in state carries it: the accompaniment note of
// every division and the frozen melody with its place in the cycle. Converts to and from the
// "FrozenState" tree; reading repairs or drops what a damaged document holds, so the engine
// only ever sees notes it can play.
struct FrozenMelodyState
{
    static constexpr int maxDivisions = 64;
    static constexpr int maxNoteDuration = 1024;
    static constexpr int maxPosition = 1 << 30; // leaves room to count on without overflow
    static constexpr int defaultPitch = 60;
    static constexpr int defaultDuration = 1;
    // Room is left for the lead-in and the closing rest that playing the phrase adds.
    static constexpr int maxWords = maxWordsPerMelody - 2;

    std::vector<int> divisionNotes; // one entry per division, -1 for a silent one
    Melody frozenMelody;
    int melodyPosition = 0;         // written only when 0 or more
    int phraseOnsetPosition = -1;   // written only when 0 or more; -1 = unknown

    juce::ValueTree toValueTree() const;
    static FrozenMelodyState fromValueTree (const juce::ValueTree& frozenState);
};
