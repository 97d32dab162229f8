#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// Reading of clave pattern texts such as "33 222", "(332)x6" or a custom text the user typed.
// Blanks are ignored; "(inner)xN" stands for inner written N times (text outside the brackets
// is dropped); every digit of the expansion is one group, its length in pulses.

// What one character of a clave or swing text stands for: a digit's value (a clave group's
// length in pulses, a swing pulse's weight), with a 0 counting as 1, so that no clave group is
// empty and no swing pulse has zero length; 0 for any other character, which is skipped. Every
// reader of these texts (the shared state, its validation, the engine, the editor) goes through
// this, so that a stored "0" means the same everywhere.
int patternDigitValue (juce::juce_wchar c);

// Longest expansion accepted; the largest cycle has 64 divisions, so anything near this is
// already far beyond a usable pattern. Longer expansions are refused (read as empty).
constexpr int maxExpandedClaveLength = 256;

// The pattern with its repetition written out and its blanks removed. Empty for an empty
// pattern, a repeat count of 0 or less, and an expansion longer than maxExpandedClaveLength.
juce::String expandClavePattern (const juce::String& pattern);

// One entry per digit of the expansion: the group's length in pulses (patternDigitValue).
std::vector<int> getClaveGroupLengths (const juce::String& pattern);

// The same for a text that is already expanded (SharedState::getExpandedClave).
std::vector<int> getExpandedClaveGroupLengths (const juce::String& expanded);

// One flag per pulse of the expanded pattern: true at the first pulse of each group.
std::vector<bool> getClaveOnsets (const juce::String& pattern);

// amount reduced into 0 ... size - 1; a negative amount counts backwards (-1 gives size - 1).
// 0 when size is 0 or less.
int wrapRotation (int amount, int size);

// The list rotated left by amount (wrapped), so entry wrapRotation (amount, size) comes first.
template <typename T>
std::vector<T> rotatedLeft (const std::vector<T>& items, int amount)
{
    const auto size = static_cast<int> (items.size());
    const auto shift = wrapRotation (amount, size);
    std::vector<T> result;
    result.reserve (items.size());

    for (int j = 0; j < size; ++j)
        result.push_back (items[static_cast<size_t> ((shift + j) % size)]);

    return result;
}
