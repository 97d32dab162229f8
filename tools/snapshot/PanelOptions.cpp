// Snapshot options for the bottom panel's states: the melody panel in each phrase mode.

#include "SnapshotOptions.h"

#include "music/PhraseModes.h"

namespace
{
// "solo", "begin", "end", "direct", or the mode's own name.
juce::String setPhraseMode (SnapshotContext& c)
{
    const juce::StringArray shortNames { "solo", "begin", "end", "direct" };
    auto index = shortNames.indexOf (c.value.trim(), true);
    if (index < 0)
        index = phraseModeNames.indexOf (c.value.trim(), true);
    if (index < 0)
        return "--phrase-mode needs one of: " + shortNames.joinIntoString (", ");

    auto& mode = *c.processor.parameters.phraseMode;
    mode.setValueNotifyingHost (mode.convertTo0to1 ((float) index));
    return {};
}

const RegisterSnapshotOption phraseModeOption { { "--phrase-mode", "solo|begin|end|direct",
                                                  "the melody's phrase mode (the melody panel shows it with --melody)",
                                                  setPhraseMode, nullptr } };
} // namespace
