#include "engine/EngineTextParsing.h"

#include "music/ClavePattern.h"

#include <algorithm>
#include <cmath>

double parseTempoMultiplier (const juce::String& text)
{
    double value = 1.0;

    if (text.contains ("/"))
    {
        juce::StringArray tokens;
        tokens.addTokens (text, "/", {});

        if (tokens.size() != 2)
            return 1.0;

        const auto denominator = parseLeadingNumber (tokens[1]);
        if (denominator == 0.0)
            return 1.0;

        value = parseLeadingNumber (tokens[0]) / denominator;
    }
    else
    {
        value = parseLeadingNumber (text);
    }

    return (std::isfinite (value) && value > 0.0) ? value : 1.0;
}

std::vector<double> pulseOnsetsFromSwing (const juce::String& swing)
{
    std::vector<int> digits;
    for (auto c : swing)
        if (c >= '0' && c <= '9')
            digits.push_back ((int) (c - '0'));

    std::vector<double> onsets;
    if (digits.empty())
        return onsets;

    auto sum = 0;
    for (auto d : digits)
        sum += d;

    // All zeros: no ratio to read, so the beat is split evenly.
    if (sum == 0)
    {
        std::fill (digits.begin(), digits.end(), 1);
        sum = (int) digits.size();
    }

    onsets.reserve (digits.size());
    auto running = 0;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        onsets.push_back ((double) running / (double) sum);
        running += digits[i];
    }
    return onsets;
}

std::vector<bool> claveOnsetsFromExpandedClave (const juce::String& expandedClave, int displacement)
{
    std::vector<bool> flags;
    for (auto c : expandedClave)
    {
        if (c < '1' || c > '9')
            continue;

        flags.push_back (true);
        for (int i = 1; i < (int) (c - '0'); ++i)
            flags.push_back (false);
    }

    if (! flags.empty())
    {
        const auto n = (int) flags.size();
        const auto shift = ((displacement % n) + n) % n;
        std::rotate (flags.begin(), flags.begin() + shift, flags.end());
    }
    return flags;
}

std::vector<bool> parseFlagPattern (const juce::String& text)
{
    std::vector<bool> flags;
    flags.reserve ((size_t) text.length());
    for (auto c : text)
        flags.push_back (c == '1');
    return flags;
}
