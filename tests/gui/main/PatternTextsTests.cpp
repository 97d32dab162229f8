/*
 * Tests two groups of helpers. repeatPatternToLength tiles or cuts a pattern string to a requested
 * length. The accent and tie store functions write patterns into a processor's parameter state.
 * The table pins down the edges: an empty pattern gives all zeros, a zero or negative length gives
 * an empty string, and characters are copied without being checked. The store test listens on the
 * parameter state, expects a change notice only when a stored value differs, and expects nothing
 * to reach the shared state.
 */
#include "gui/main/PatternTexts.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
TEST (PatternTexts, RepeatPatternToLength)
{
    // Traced for "1100" to 6: the whole pattern gives 1100, then its first two characters again
    // give 11, so the result is 110011.
    const struct { const char* pattern; int length; const char* expected; } cases[] = {
        { "", 16, "0000000000000000" }, // never set: all unmarked
        { "1100", 6, "110011" },        // repeated from its start
        { "110011", 4, "1100" },        // cut
        { "10", 5, "10101" },
        { "1", 3, "111" },
        { "1010", 4, "1010" },          // same length: unchanged
        { "x1", 3, "x1x" },             // characters are copied, not checked
        { "1100", 0, "" },
        { "1100", -3, "" },
        { "", 0, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (repeatPatternToLength (c.pattern, c.length), juce::String (c.expected))
            << "pattern '" << c.pattern << "' to " << c.length;
}

// Records the name of every changed property in order, so both the number and the order of notices
// can be checked.
struct PropertyCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { changes.add (id.toString()); }
    juce::StringArray changes;
};

TEST (PatternTexts, StoringWritesThePerInstanceTreeAndNotifiesOnlyOnChange)
{
    CorvalinAudioProcessor processor;
    auto& parameters = processor.parameterState;
    PropertyCounter counter;
    parameters.state.addListener (&counter);

    // Five calls, two of them repeats. Only three notices are expected: accentPattern for 1010,
    // tiePattern for 0110, and tiePattern again for 0111.
    storeAccentPattern (parameters, "1010");
    storeAccentPattern (parameters, "1010");
    storeTiePattern (parameters, "0110");
    storeTiePattern (parameters, "0110");
    storeTiePattern (parameters, "0111");

    parameters.state.removeListener (&counter);

    EXPECT_EQ (parameters.state[IDs::accentPattern].toString(), "1010");
    EXPECT_EQ (parameters.state[IDs::tiePattern].toString(), "0111");
    EXPECT_EQ (counter.changes.joinIntoString (","), "accentPattern,tiePattern,tiePattern");
    // The patterns belong to this instance's parameter state, so the shared state must hold
    // neither property.
    EXPECT_FALSE (processor.getSharedState().state.hasProperty (IDs::accentPattern));
    EXPECT_FALSE (processor.getSharedState().state.hasProperty (IDs::tiePattern));
}
} // namespace
