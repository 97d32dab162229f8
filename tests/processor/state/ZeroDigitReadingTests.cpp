// A "0" in a clave or swing text reaches four readers: the pattern library, the shared state's
// group view (grid lines, clave applied to the cells), the engine's onsets and the validation of
// stored documents. They must agree, or the grid shows groups the engine does not play and a
// stored pattern is dropped by one reader while another plays it.
#include "engine/EngineTextParsing.h"
#include "music/ClavePattern.h"
#include "music/Identifiers.h"
#include "music/SwingPatterns.h"
#include "processor/SharedState.h"
#include "processor/StateValidation.h"

#include <gtest/gtest.h>

namespace
{
std::vector<bool> flagsOf (const std::vector<int>& groups)
{
    std::vector<bool> flags;
    for (const auto length : groups)
    {
        flags.push_back (true);
        flags.insert (flags.end(), (size_t) (length - 1), false);
    }
    return flags;
}

bool keptByValidation (const juce::Identifier& property, const juce::String& text)
{
    juce::ValueTree tree (IDs::SharedState);
    tree.setProperty (property, text, nullptr);
    repairSharedState (tree);
    return tree.hasProperty (property) && tree.getProperty (property).toString() == text;
}
} // namespace

TEST (ZeroDigitReading, EveryClaveReaderCountsAZeroAsAOnePulseGroup)
{
    const struct { const char* clave; std::vector<int> groups; } cases[] = {
        { "0", { 1 } },
        { "000", { 1, 1, 1 } },
        { "033", { 1, 3, 3 } },
        { "302", { 3, 1, 2 } },
        { "320", { 3, 2, 1 } },
        { "3 0 2", { 3, 1, 2 } },
        { "(30)x2", { 3, 1, 3, 1 } },
        { "(0)x4", { 1, 1, 1, 1 } },
        { "9(302)x2", { 3, 1, 2, 3, 1, 2 } },
        { "x0", { 1 } },
        { "332", { 3, 3, 2 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getClaveGroupLengths (c.clave), c.groups) << c.clave;

        SharedState shared;
        shared.setDivisions ("12 (4x3)");
        shared.setClave (c.clave);
        EXPECT_EQ (shared.getClaveGroups(), c.groups) << c.clave;

        // The engine plays the groups the grid shows, at any displacement.
        const auto flags = flagsOf (c.groups);
        EXPECT_EQ (claveOnsetsFromExpandedClave (shared.getExpandedClave(), 0), flags) << c.clave;
        EXPECT_EQ (claveOnsetsFromExpandedClave (shared.getExpandedClave(), -1), rotatedLeft (flags, -1)) << c.clave;

        EXPECT_TRUE (keptByValidation (IDs::clave, c.clave)) << c.clave << " is a playable stored clave";
    }

    for (const auto* unplayable : { "", "xyz", "(0)x0", "(0)x" })
    {
        EXPECT_TRUE (getClaveGroupLengths (unplayable).empty()) << unplayable;
        EXPECT_TRUE (claveOnsetsFromExpandedClave (expandClavePattern (unplayable), 3).empty()) << unplayable;
        EXPECT_FALSE (keptByValidation (IDs::clave, unplayable)) << unplayable;
    }
}

TEST (ZeroDigitReading, EverySwingReaderWeighsAZeroLikeAOne)
{
    const struct { const char* swing; std::vector<double> onsets; } cases[] = {
        { "0", { 0.0 } },
        { "000", { 0.0, 1.0 / 3.0, 2.0 / 3.0 } },
        { "012", { 0.0, 0.25, 0.5 } },
        { "101", { 0.0, 1.0 / 3.0, 2.0 / 3.0 } },
        { "30", { 0.0, 0.75 } },
        { "3232", { 0.0, 0.3, 0.5, 0.8 } },
    };

    for (const auto& c : cases)
    {
        for (const auto& onsets : { getSwingPulseOnsets (c.swing), pulseOnsetsFromSwing (c.swing) })
        {
            ASSERT_EQ (onsets.size(), c.onsets.size()) << c.swing;
            for (size_t i = 0; i < onsets.size(); ++i)
                EXPECT_NEAR (onsets[i], c.onsets[i], 1.0e-12) << c.swing << " pulse " << i;
        }

        for (const auto& property : { IDs::swing, IDs::lastUsed3Swing, IDs::lastUsed4Swing })
            EXPECT_TRUE (keptByValidation (property, c.swing)) << c.swing << " is a readable stored swing";
    }
}
