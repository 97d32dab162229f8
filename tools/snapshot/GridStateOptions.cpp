// Snapshot options that edit the grid on the open editor, the way a user would, and let the
// edit reach the trees before the picture: what is drawn then is what was stored.

#include "SnapshotOptions.h"

#include "music/Identifiers.h"
#include "processor/SharedState.h"

namespace
{
GridComponent* gridOf (SnapshotContext& c)
{
    return c.main != nullptr ? &c.main->gridContainer.grid : nullptr;
}

// Lets the grid's announcement reach the container, which writes it back.
void letWriteBackRun()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

juce::String shiftLeft (SnapshotContext& c)
{
    auto* grid = gridOf (c);
    if (grid == nullptr)
        return "no grid";
    const auto steps = c.value.getIntValue();
    if (steps < 1 || steps > 64)
        return "--shift-left needs a step count from 1 to 64";
    if (! grid->leftButton.isVisible())
        return "the grid shows no arrows (no clave chosen, or the pitch sliders)";
    for (int i = 0; i < steps; ++i)
    {
        grid->leftButton.triggerClick();
        letWriteBackRun();
    }
    return {};
}

// Melody output in "Fix Phrase Beginning": the placement is armed when the melody shows.
juce::String fixPhraseBeginning (SnapshotContext& c)
{
    auto* mode = c.processor.parameterState.getParameter ("phraseMode");
    if (mode == nullptr)
        return "no phraseMode parameter";
    mode->setValueNotifyingHost (mode->convertTo0to1 (1.0f));
    c.processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    return {};
}

// A press on the cell of the top row in that column, as the pointer would give it.
juce::String placeBeginning (SnapshotContext& c)
{
    auto* grid = gridOf (c);
    if (grid == nullptr)
        return "no grid";
    const auto column = c.value.getIntValue();
    if (column < 0 || column >= grid->numColumns || grid->numRows < 1)
        return "--fixed-beginning needs a column of the grid";
    letWriteBackRun();
    const auto at = grid->getCellBounds (0, column).getCentre();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  grid, grid, now, at, now, 1, false);
    grid->mouseDown (press);
    grid->mouseUp (press);
    letWriteBackRun();
    return {};
}

// The length emptied while the editor is open, as a preset or another instance may do.
juce::String clearLength (SnapshotContext& c)
{
    auto& shared = c.processor.getSharedState();
    shared.setClave ({});
    shared.setDivisions ({});
    letWriteBackRun();
    return {};
}

const RegisterSnapshotOption shift { { "--shift-left", "<steps>", "click the grid's left arrow that many times on the open editor",
                                       nullptr, shiftLeft } };
const RegisterSnapshotOption beginning { { "--fixed-beginning", "<division>",
                                           "melody output in \"Fix Phrase Beginning\", the marker placed by a click on that division",
                                           fixPhraseBeginning, placeBeginning } };
const RegisterSnapshotOption clearedLength { { "--clear-length", {}, "empty the length (and the clave) on the open editor", nullptr,
                                               clearLength } };
} // namespace
