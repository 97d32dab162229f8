// Outside text is read by our own checks before JUCE's string and number code sees it: JUCE
// reads past the buffer on overlong UTF-8 and overflows an int on long exponents.
#include "music/NumberText.h"
#include "processor/Parameters.h"
#include "processor/StateValidation.h"
#include "processor/StrictUtf8.h"

#include <gtest/gtest.h>

#include <string>

TEST (OutsideText, StrictUtf8AcceptsWellFormedTextOnly)
{
    const std::vector<std::pair<std::string, bool>> cases {
        { "", true },
        { "plain 33 222", true },
        { "\xc2\xa0", true },                 // U+00A0, the smallest two-byte form
        { "\xdf\xbf", true },                 // U+07FF
        { "\xe0\xa0\x80", true },             // U+0800, the smallest three-byte form
        { "\xe2\x99\xaf", true },             // sharp sign
        { "\xed\x9f\xbf", true },             // U+D7FF, just below the surrogates
        { "\xee\x80\x80", true },             // U+E000, just above them
        { "\xef\xbf\xbf", true },             // U+FFFF
        { "\xf0\x90\x80\x80", true },         // U+10000, the smallest four-byte form
        { "\xf4\x8f\xbf\xbf", true },         // U+10FFFF, the largest code point
        { "\xc0\xac", false },                // overlong ','
        { "\xc1\xbf", false },                // overlong U+007F
        { "\xe0\x9f\xbf", false },            // overlong U+07FF
        { "\xf0\x8f\xbf\xbf", false },        // overlong U+FFFF
        { "\xed\xa0\x80", false },            // high surrogate
        { "\xed\xbf\xbf", false },            // low surrogate
        { "\xf4\x90\x80\x80", false },        // U+110000
        { "\xf5\x80\x80\x80", false },
        { "\xff", false },
        { "\x80", false },                    // stray continuation byte
        { "a\xbf", false },
        { "\xc3", false },                    // cut short
        { "\xe2\x99", false },
        { "\xf0\x90\x80", false },
        { "\xe2\x28\xa1", false },            // second byte not a continuation
        { "\xf0\x90\x28\x80", false },        // third byte not a continuation
        { "\xc3\xa9\xc3", false },            // a good sequence, then a cut one
    };

    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ (isStrictUtf8 (bytes.data(), bytes.size()), valid) << juce::String::toHexString (bytes.data(), (int) bytes.size());

    // The length counts, not a terminator: an embedded zero is a character, a cut ends the text.
    EXPECT_TRUE (isStrictUtf8 ("a\0b", 3));
    EXPECT_FALSE (isStrictUtf8 ("\xe2\x99\xaf", 2));
}

TEST (OutsideText, FiniteNumbersAreReadWholeOrNotAtAll)
{
    const std::vector<std::pair<const char*, std::optional<double>>> cases {
        { "55.0", 55.0 },
        { "-3", -3.0 },
        { "+4.5", 4.5 },
        { " 1e3 ", 1000.0 },
        { "0.25E-1", 0.025 },
        { "1e999999999999", std::nullopt },
        { "004852094E875647229144", std::nullopt },
        { "1e-999999999999", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "--5", std::nullopt },
        { "+-5", std::nullopt },
        { "5x", std::nullopt },
        { "1.2.3", std::nullopt },
        { "0x10", std::nullopt },
    };

    for (const auto& [text, expected] : cases)
    {
        const auto read = parseFiniteNumber (text);
        ASSERT_EQ (read.has_value(), expected.has_value()) << text;
        if (expected.has_value())
            EXPECT_DOUBLE_EQ (*read, *expected) << text;
    }
}

TEST (OutsideText, ParameterValuesThatAreNotPlainNumbersReadAsTheDefault)
{
    const auto fallback = (double) *getParameterDefault ("minPhraseSpacing");
    const std::vector<std::pair<const char*, double>> cases {
        { "1e999999999999", fallback },
        { "004852094E875647229144", fallback },
        { "nan", fallback },
        { "inf", fallback },
        { "", fallback },
        { "55.0", 24.0 }, // clamped to the range
        { "-3", 3.0 },
        { "12", 12.0 },
    };

    for (const auto& [text, expected] : cases)
    {
        auto tree = juce::ValueTree::fromXml (juce::String ("<Parameters><PARAM id=\"minPhraseSpacing\" value=\"") + text + "\"/></Parameters>");
        ASSERT_TRUE (tree.isValid());
        repairParameterState (tree);
        const auto value = tree.getChildWithProperty ("id", "minPhraseSpacing")["value"];
        // A number, not text: JUCE's reading of the entry never parses what came from outside.
        EXPECT_TRUE (value.isDouble()) << text;
        EXPECT_DOUBLE_EQ ((double) value, expected) << text;
    }
}

TEST (OutsideText, OnlyParameterEntriesStayInTheParameterTree)
{
    // JUCE takes a parameter's value from any child with its id, whatever the child's type.
    auto tree = juce::ValueTree::fromXml (R"(<Parameters pitchBendRange="1e-999999999999">
                                               <PAIAM id="minPhraseSpacing" value="004852094E875647229144"/>
                                               <PARAM id="melodyRangeTop" value="79.0"/>
                                             </Parameters>)");
    ASSERT_TRUE (tree.isValid());
    repairParameterState (tree);

    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0)["id"].toString(), "melodyRangeTop");
    EXPECT_FALSE (tree.hasProperty ("pitchBendRange"));

    // A number property in range is kept as a number.
    auto shared = juce::ValueTree::fromXml (R"(<SharedState dawBpm="0099.5"/>)");
    auto withHugeExponent = juce::ValueTree::fromXml (R"(<SharedState dawBpm="0e99999999999"/>)");
    repairSharedState (shared);
    repairSharedState (withHugeExponent);
    EXPECT_TRUE (shared["dawBpm"].isDouble());
    EXPECT_DOUBLE_EQ ((double) shared["dawBpm"], 99.5);
    EXPECT_FALSE (withHugeExponent.hasProperty ("dawBpm"));
}
