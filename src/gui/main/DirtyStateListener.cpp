/*
 * Sets the loaded preset's dirty flag from changes to two trees, the active shared state's and the
 * parameter tree. A property change first passes isExcluded, which asks StateEdits whether it
 * edits the preset. It then drops a division-pitch parameter value equal to the one the engine
 * last wrote. An added, removed or reordered child marks dirty without that filter. A positive
 * suppression count, or an empty preset name, stops every mark.
 */
#include "DirtyStateListener.h"

#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/StateEdits.h"

#include <cmath>

namespace
{
const juce::Identifier paramId { "id" };
const juce::Identifier paramValue { "value" };
} // namespace

DirtyStateListener::DirtyStateListener (CorvalinAudioProcessor& owner, SharedState& activeState)
    : processor (owner),
      state (activeState),
      sharedTree (activeState.state),
      parameterTree (owner.parameterState.state)
{
    sharedTree.addListener (this);
    parameterTree.addListener (this);
}

DirtyStateListener::~DirtyStateListener()
{
    sharedTree.removeListener (this);
    parameterTree.removeListener (this);
}

bool DirtyStateListener::isExcluded (const juce::ValueTree& tree, const juce::Identifier& property) const
{
    if (! StateEdits::editsPreset (tree, property))
        return true;

    return StateEdits::isParameterValue (tree, property) && isEngineWrittenPitch (tree);
}

bool DirtyStateListener::isEngineWrittenPitch (const juce::ValueTree& parameter) const
{
    const auto id = parameter.getProperty (paramId).toString();

    if (! id.startsWith ("divisionPitch"))
        return false;

    // "divisionPitch" has 13 characters, so "divisionPitch4" gives division 3. The id is then
    // compared with the one built for that index, so only an exact parameter id passes.
    const auto division = id.substring (13).getIntValue() - 1;

    if (division < 0 || division >= Parameters::numDivisionPitchParameters || id != getDivisionPitchParameterId (division))
        return false;

    // The processor moves these parameters to the pitches the engine played; only a value
    // different from the one it wrote last comes from the user.
    const auto written = processor.getEngineWrittenDivisionPitch (division);
    const auto value = (double) parameter.getProperty (paramValue);
    // A NaN written value never matches, so the change counts as the user's; the 1e-6 tolerance
    // absorbs conversion rounding.
    return ! std::isnan (written) && std::abs (value - (double) written) < 1.0e-6;
}

void DirtyStateListener::markDirty()
{
    if (state.dirtySuppressionCount.load() > 0)
        return;

    // With no preset loaded there is nothing to mark.
    if (state.getPreset().isNotEmpty())
        state.setDirty (true);
}

void DirtyStateListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (state.dirtySuppressionCount.load() > 0 || isExcluded (tree, property))
        return;

    markDirty();
}

void DirtyStateListener::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) { markDirty(); }
void DirtyStateListener::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) { markDirty(); }
void DirtyStateListener::valueTreeChildOrderChanged (juce::ValueTree&, int, int) { markDirty(); }
