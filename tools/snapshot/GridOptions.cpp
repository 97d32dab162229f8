// Snapshot options for the rhythm grid's states: the loop playing (playhead glow), the melody
// with a fixed phrase ending, and the grid waiting for a clave. The pitch-slider view is the
// main window's "--pitch-sliders".

#include "SnapshotOptions.h"

#include "music/Identifiers.h"
#include "processor/SharedState.h"

namespace
{
// Plays the loop for a number of blocks, so the grid opens on a glowing division.
juce::String playLoop (SnapshotContext& c)
{
    auto& processor = c.processor;
    processor.parameterState.state.setProperty (IDs::melodyOutput, false, nullptr);
    processor.getSharedState().setDawSync (false);
    return playBlocks (processor, c.value.getIntValue());
}

juce::String fixPhraseEnding (SnapshotContext& c)
{
    auto& processor = c.processor;
    auto* mode = processor.parameterState.getParameter ("phraseMode");
    if (mode == nullptr)
        return "no phraseMode parameter";
    mode->setValueNotifyingHost (mode->convertTo0to1 (2.0f)); // "Fix Phrase Ending"
    processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    processor.parameterState.state.setProperty (IDs::fixedEndingPosition, c.value.getIntValue(), nullptr);
    return {};
}

juce::String clearClave (SnapshotContext& c)
{
    c.processor.getSharedState().state.setProperty (IDs::clave, juce::String(), nullptr);
    return {};
}

const RegisterSnapshotOption playing { { "--grid-playing", "<blocks>",
                                         "play the loop for that many 512-sample blocks first: the playhead glows", playLoop, nullptr } };
const RegisterSnapshotOption ending { { "--fixed-ending", "<division>",
                                        "melody output in \"Fix Phrase Ending\" with the marker at a division", fixPhraseEnding, nullptr } };
const RegisterSnapshotOption noClave { { "--no-clave", {}, "no clave chosen: the grid asks for one", clearClave, nullptr } };
} // namespace
