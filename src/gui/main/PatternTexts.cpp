/*
 * Turns accent and tie texts into the stored form: one helper fits a pattern to a given number of
 * characters, and two store a text under its own property on the parameter state without an undo
 * manager.
 */
#include "PatternTexts.h"

#include "music/Identifiers.h"
#include "processor/APVTS.h"

juce::String repeatPatternToLength (const juce::String& pattern, int length)
{
    if (length <= 0)
        return {};

    if (pattern.isEmpty())
        return juce::String::repeatedString ("0", length);

    const auto n = pattern.length();
    juce::String result;
    result.preallocateBytes ((size_t) length * 4);
    // Cycles through the pattern, so "10" with a length of 5 gives "10101" and "1100" with a
    // length of 2 gives "11".
    for (int i = 0; i < length; ++i)
        result << juce::String::charToString (pattern[i % n]);
    return result;
}

void storeAccentPattern (APVTS& parameters, const juce::String& pattern)
{
    parameters.state.setProperty (IDs::accentPattern, pattern, nullptr);
}

void storeTiePattern (APVTS& parameters, const juce::String& pattern)
{
    parameters.state.setProperty (IDs::tiePattern, pattern, nullptr);
}
