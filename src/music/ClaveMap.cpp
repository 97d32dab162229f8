/*
 * Holds the fixed table from each divisions text to its beat size and clave patterns, and answers
 * lookups of it by exact text.
 */
#include "ClaveMap.h"

#include "SwingPatterns.h"

// The keys are the sixteen divisionNames texts. Each pattern's groups, once expanded, add up to
// the key's division count: "(332)x6" gives 3+3+2 six times, 48. Keys with the same count, such as
// "12 (4x3)" and "12 (3x4)", share their pattern lists and differ only in threePulseBeats.
const std::map<juce::String, ClaveEntry> claveMap {
    { "4", { false, { "22" } } },
    { "6", { true, { "222", "33" } } },
    { "8", { false, { "2222", "332" } } },
    { "9", { true, { "333", "3222" } } },
    { "12 (4x3)", { true, { "33 33", "222 222", "33 222", "32 322" } } },
    { "12 (3x4)", { false, { "33 33", "222 222", "33 222", "32 322" } } },
    { "16", { false, { "(2)x8", "(332)x2", "333 322", "333 232", "332 2222", "323 2222", "322 3222" } } },
    { "18", { true, { "(3)x6", "(3222)x2" } } },
    { "24 (8x3)", { true, { "(3)x8", "(2)x12", "(33 222)x2", "(32 322)x2" } } },
    { "24 (6x4)", { false, { "(3)x8", "(2)x12", "(33 222)x2", "(32 322)x2" } } },
    { "32", { false, { "(2)x16", "(332)x4", "(333 322)x2", "(333 232)x2", "(332 2222)x2",
                       "(323 2222)x2", "(322 3222)x2" } } },
    { "36 (12x3)", { true, { "(2)x18", "(3)x12", "(3222)x4", "(33 222)x3", "(32 322)x3" } } },
    { "36 (9x4)", { false, { "(2)x18", "(3)x12", "(3222)x4", "(33 222)x3", "(32 322)x3" } } },
    { "48 (16x3)", { true, { "(2)x24", "(3)x16", "(332)x6", "(33 222)x4", "(32 322)x4", "(333 322)x3",
                             "(333 232)x3", "(332 2222)x3", "(323 2222)x3", "(322 3222)x3" } } },
    { "48 (12x4)", { false, { "(2)x24", "(3)x16", "(332)x6", "(33 222)x4", "(32 322)x4", "(333 322)x3",
                              "(333 232)x3", "(332 2222)x3", "(323 2222)x3", "(322 3222)x3" } } },
    { "64", { false, { "(2)x32", "(332)x8", "(333 322)x4", "(333 232)x4", "(332 2222)x4",
                       "(323 2222)x4", "(322 3222)x4" } } },
};

const ClaveEntry* findClaveEntry (const juce::String& divisions)
{
    // An exact match, blanks and brackets included; the returned pointer points into the constant
    // map.
    const auto found = claveMap.find (divisions);
    return found != claveMap.end() ? &found->second : nullptr;
}

const juce::StringArray& getSwingPatternsFor (const juce::String& divisions)
{
    const auto* entry = findClaveEntry (divisions);
    // Only a found entry marked as three-pulse beats picks swingPatterns3.
    return entry != nullptr && entry->threePulseBeats ? swingPatterns3 : swingPatterns4;
}
