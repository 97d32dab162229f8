#include "ClavePattern.h"

#include <limits>

int parseLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr juce::int64 limit = std::numeric_limits<int>::max();
    juce::int64 value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit + 1, value * 10 + static_cast<juce::int64> (*p - '0'));

    if (negative)
        return static_cast<int> (juce::jmax (-value, static_cast<juce::int64> (std::numeric_limits<int>::min())));

    return static_cast<int> (juce::jmin (value, limit));
}

juce::String expandClavePattern (const juce::String& pattern)
{
    const auto s = pattern.removeCharacters (" ");

    if (! (s.containsChar ('x') && s.containsChar ('(') && s.containsChar (')')))
        return s.length() <= maxExpandedClaveLength ? s : juce::String();

    const auto open = s.indexOfChar ('(');
    const auto close = s.indexOfChar (open + 1, ')');
    const auto inner = close >= 0 ? s.substring (open + 1, close) : s.substring (open + 1);
    const auto count = parseLeadingInteger (s.fromFirstOccurrenceOf ("x", false, false));

    if (count <= 0 || inner.isEmpty())
        return {};

    // A typed count such as 2000000000 must not be written out.
    if (static_cast<juce::int64> (inner.length()) * count > maxExpandedClaveLength)
        return {};

    return juce::String::repeatedString (inner, count);
}

std::vector<int> getClaveGroupLengths (const juce::String& pattern)
{
    std::vector<int> groups;

    for (auto c : expandClavePattern (pattern))
        if (c >= '0' && c <= '9')
            groups.push_back (juce::jmax (1, static_cast<int> (c - '0')));

    return groups;
}

std::vector<bool> getClaveOnsets (const juce::String& pattern)
{
    std::vector<bool> onsets;

    for (auto length : getClaveGroupLengths (pattern))
    {
        onsets.push_back (true);
        onsets.insert (onsets.end(), static_cast<size_t> (length - 1), false);
    }

    return onsets;
}

int wrapRotation (int amount, int size)
{
    if (size <= 0)
        return 0;

    const auto r = amount % size;
    return r < 0 ? r + size : r;
}
