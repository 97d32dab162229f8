#include "PhraseModes.h"

const std::vector<PhraseMode> phraseModes {
    { "Solo Mode", false, false, false },
    { "Fix Phrase Beginning", false, true, false },
    { "Fix Phrase Ending", true, false, false },
    { "Direct Mode", false, false, true },
};

// Defined after phraseModes in the same file, so it is built from the finished table.
const juce::StringArray phraseModeNames = []
{
    juce::StringArray names;
    for (const auto& mode : phraseModes)
        names.add (mode.name);
    return names;
}();
