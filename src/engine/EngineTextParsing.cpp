/*
 * Turns shared-state texts into engine numbers: a tempo ratio, swing pulse onsets, rotated clave
 * onset flags and plain 0/1 flag patterns, passing the musical patterns on to the swing and clave
 * helpers.
 */
#include "engine/EngineTextParsing.h"

#include "music/ClavePattern.h"
#include "music/NumberText.h"
#include "music/SwingPatterns.h"

#include <cmath>

double parseTempoMultiplier (const juce::String& text)
{
    double value = 1.0;

    if (text.contains ("/"))
    {
        juce::StringArray tokens;
        tokens.addTokens (text, "/", {});

        // A text such as "3/4/2" gives three tokens and falls back to 1.
        if (tokens.size() != 2)
            return 1.0;

        const auto denominator = parseLeadingNumber (tokens[1]);
        // Checked before dividing: "3/0" gives 1.
        if (denominator == 0.0)
            return 1.0;

        value = parseLeadingNumber (tokens[0]) / denominator;
    }
    else
    {
        value = parseLeadingNumber (text);
    }

    // Covers both branches: "0/4" gives 0 and so 1, while "3/2" gives 1.5.
    return (std::isfinite (value) && value > 0.0) ? value : 1.0;
}

std::vector<double> pulseOnsetsFromSwing (const juce::String& swing)
{
    return getSwingPulseOnsets (swing);
}

std::vector<bool> claveOnsetsFromExpandedClave (const juce::String& expandedClave, int displacement)
{
    // An expansion holds no ")" any more, so expanding it again leaves it as it is.
    return rotatedLeft (getClaveOnsets (expandedClave), displacement);
}

std::vector<bool> parseFlagPattern (const juce::String& text)
{
    std::vector<bool> flags;
    flags.reserve ((size_t) text.length());
    // Only the character '1' sets a flag: "1 0x1" gives true, false, false, false, true.
    for (auto c : text)
        flags.push_back (c == '1');
    return flags;
}
