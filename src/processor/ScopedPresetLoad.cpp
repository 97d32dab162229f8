/*
 * Pauses processing and raises the shared state's dirty suppression count for as long as the
 * object lives; the destructor undoes both in reverse order.
 */
#include "ScopedPresetLoad.h"

#include "processor/CorvalinAudioProcessor.h"

ScopedPresetLoad::ScopedPresetLoad (CorvalinAudioProcessor& processorToPause, SharedState& stateToGuard,
                                    const juce::String& name)
    : processor (processorToPause), state (stateToGuard), presetName (name)
{
    ++state.dirtySuppressionCount;
    processor.pauseForStateLoad (true);
}

ScopedPresetLoad::~ScopedPresetLoad()
{
    processor.pauseForStateLoad (false);
    --state.dirtySuppressionCount;
}
