/*
 * Turns clave pattern texts into their expanded form, group lengths and per-pulse onset flags,
 * each step building on the one before.
 */
#include "ClavePattern.h"
#include "NumberText.h"

juce::String expandClavePattern (const juce::String& pattern)
{
    const auto s = pattern.removeCharacters (" ");

    // Only a text with 'x' and both brackets counts as a repetition; any other text, "332" for
    // one, is kept as written.
    if (! (s.containsChar ('x') && s.containsChar ('(') && s.containsChar (')')))
        return s.length() <= maxExpandedClaveLength ? s : juce::String();

    const auto open = s.indexOfChar ('(');
    const auto close = s.indexOfChar (open + 1, ')');
    const auto inner = close >= 0 ? s.substring (open + 1, close) : s.substring (open + 1);
    // For "(332)x6" the inner text is "332" and the count 6, giving "332332332332332332", 18 long.
    const auto count = parseLeadingInteger (s.fromFirstOccurrenceOf ("x", false, false));

    if (count <= 0 || inner.isEmpty())
        return {};

    // A typed count such as 2000000000 must not be written out.
    if (static_cast<juce::int64> (inner.length()) * count > maxExpandedClaveLength)
        return {};

    return juce::String::repeatedString (inner, count);
}

int patternDigitValue (juce::juce_wchar c)
{
    if (c < '0' || c > '9')
        return 0;

    return juce::jmax (1, static_cast<int> (c - '0'));
}

std::vector<int> getExpandedClaveGroupLengths (const juce::String& expanded)
{
    std::vector<int> groups;

    // Non-digits are skipped, so an unexpanded "(332)x6" here would give 3, 3, 2 and a stray 6.
    for (auto c : expanded)
        if (const auto length = patternDigitValue (c); length > 0)
            groups.push_back (length);

    return groups;
}

std::vector<int> getClaveGroupLengths (const juce::String& pattern)
{
    return getExpandedClaveGroupLengths (expandClavePattern (pattern));
}

std::vector<bool> getClaveOnsets (const juce::String& pattern)
{
    std::vector<bool> onsets;

    for (auto length : getClaveGroupLengths (pattern))
    {
        onsets.push_back (true);
        // A group of length n adds one true then n - 1 false: "332" gives true, false, false,
        // true, false, false, true, false.
        onsets.insert (onsets.end(), static_cast<size_t> (length - 1), false);
    }

    return onsets;
}

int wrapRotation (int amount, int size)
{
    if (size <= 0)
        return 0;

    const auto r = amount % size;
    // The remainder keeps the sign of amount, so -1 with size 8 gives -1, lifted here to 7.
    return r < 0 ? r + size : r;
}
