/*
 * Checks the text parsers the engine uses. Swing digits become pulse onsets as fractions of a
 * beat. A tempo multiplier text becomes a positive finite ratio, or 1 when it cannot be read.
 * Clave group digits become onset flags, rotated by a displacement.
 */
#include "engine/EngineTextParsing.h"

#include <gtest/gtest.h>

TEST (EngineTextParsing, SwingDigitsBecomePulseOnsets)
{
    // Each digit is a pulse length. "212" sums to 5, so the pulses start at 0, 2/5 and 3/5.
    // Characters other than digits are skipped, so "2 1-2" reads as "212" and "x" gives no pulses.
    const struct { const char* swing; std::vector<double> onsets; } cases[] = {
        { "212", { 0.0, 0.4, 0.6 } },
        { "3232", { 0.0, 0.3, 0.5, 0.8 } },
        { "1", { 0.0 } },
        { "", {} },
        { "x", {} },
        { "2 1-2", { 0.0, 0.4, 0.6 } },
        { "000", { 0.0, 1.0 / 3.0, 2.0 / 3.0 } }, // no ratio to read: even pulses
    };

    for (const auto& c : cases)
    {
        const auto onsets = pulseOnsetsFromSwing (c.swing);
        ASSERT_EQ (onsets.size(), c.onsets.size()) << c.swing;
        for (size_t i = 0; i < onsets.size(); ++i)
            EXPECT_NEAR (onsets[i], c.onsets[i], 1.0e-12) << c.swing;
    }
}

TEST (EngineTextParsing, TempoMultiplierTextsNeverGiveZeroOrInfinity)
{
    // Zero, negative, malformed and overflowing texts all give 1. "1e400" is beyond a double, so
    // it would parse as infinity.
    const struct { const char* text; double value; } cases[] = {
        { "1", 1.0 }, { "1/2", 0.5 }, { "4/3", 4.0 / 3.0 }, { "3", 3.0 },
        { "0", 1.0 }, { "1/0", 1.0 }, { "0/4", 1.0 }, { "-2", 1.0 }, { "abc", 1.0 },
        { "1/2/3", 1.0 }, { "/", 1.0 }, { "", 1.0 }, { "1e400", 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (parseTempoMultiplier (c.text), c.value) << c.text;
}

TEST (EngineTextParsing, ClaveGroupsBecomeOnsetFlagsRotatedByTheDisplacement)
{
    using Flags = std::vector<bool>;
    const bool T = true, F = false;
    // Each group's first division is an onset: groups 3, 3 and 2 set divisions 0, 3 and 6 of
    // eight.
    EXPECT_EQ (claveOnsetsFromExpandedClave ("332", 0), (Flags { T, F, F, T, F, F, T, F }));
    // Displacement 1 moves onsets one division earlier, wrapping: 0, 3 and 6 become 7, 2 and 5.
    EXPECT_EQ (claveOnsetsFromExpandedClave ("332", 1), (Flags { F, F, T, F, F, T, F, T }));
    // The displacement wraps modulo the length, so 9 acts as 1.
    EXPECT_EQ (claveOnsetsFromExpandedClave ("332", 9), (Flags { F, F, T, F, F, T, F, T }));
    // A negative displacement moves onsets later: 0, 3 and 6 become 1, 4 and 7.
    EXPECT_EQ (claveOnsetsFromExpandedClave ("332", -1), (Flags { F, T, F, F, T, F, F, T }));
    EXPECT_EQ (claveOnsetsFromExpandedClave ("2a0 1", 0), (Flags { T, F, T, T })); // a 0 is a one-pulse group
    EXPECT_TRUE (claveOnsetsFromExpandedClave ("", 3).empty());
}
