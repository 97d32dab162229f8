#pragma once

#include <variant>
#include <vector>

// What the message thread hands to the audio thread through the engine's command queue.
// Applied in queue order at the start of a block; the replaced lists travel back in the same
// command so that the audio thread never frees memory.
struct ChordUpdate
{
    std::vector<std::vector<int>> chords; // pitch classes per division, in play order
    bool frozen = false;                   // the engine's freeze flag when the update was made
    int tonic = 0;                         // pitch class 0-11
    // The chords' note lists, built by the sender so that the block which applies the update
    // only swaps them in (MelodyProcessor::buildDivisionNoteLists); empty: the block builds them.
    std::vector<std::vector<int>> noteLists;
};

struct PulseOnsets    { std::vector<double> onsets; }; // fractions of a beat, ascending
struct ClaveOnsets    { std::vector<bool> flags; };
struct AccentPattern  { std::vector<bool> flags; };
struct MutedColumns   { std::vector<bool> flags; };
struct TiePattern     { std::vector<bool> flags; };

using EngineCommand = std::variant<ChordUpdate, PulseOnsets, ClaveOnsets, AccentPattern, MutedColumns, TiePattern>;

// A loop note's pitch value handed back to the message thread (division 0-63, value 0..1).
struct DivisionPitchReport
{
    int division = 0;
    float value = 0.0f;
};
