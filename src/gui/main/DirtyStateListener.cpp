#include "DirtyStateListener.h"

#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

#include <array>
#include <cmath>

namespace
{
const std::array<juce::Identifier, 17> notAnEdit {
    IDs::preset, IDs::dirty, IDs::dawSync, IDs::dawBpm, IDs::tempoMultiplier, IDs::bpm, IDs::generate,
    IDs::pluginScaleFactor, IDs::mpeEnabled, IDs::melodyOutput, IDs::mpeUpperZone, IDs::mpeMemberChannels,
    IDs::pitchBendRange, IDs::mpePitchBendRange, IDs::accentPattern, IDs::lastModified,
    IDs::colourScheme, // the look of this window, not part of a preset
};

const juce::Identifier paramType { "PARAM" };
const juce::Identifier paramId { "id" };
const juce::Identifier paramValue { "value" };

bool isListed (const juce::String& name)
{
    for (const auto& excluded : notAnEdit)
        if (excluded.toString() == name)
            return true;

    return false;
}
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
    if (isListed (property.toString()))
        return true;

    if (property == paramValue && tree.hasType (paramType))
        return isListed (tree.getProperty (paramId).toString()) || isEngineWrittenPitch (tree);

    return false;
}

bool DirtyStateListener::isEngineWrittenPitch (const juce::ValueTree& parameter) const
{
    const auto id = parameter.getProperty (paramId).toString();

    if (! id.startsWith ("divisionPitch"))
        return false;

    const auto division = id.substring (13).getIntValue() - 1;

    if (division < 0 || division >= Parameters::numDivisionPitchParameters || id != getDivisionPitchParameterId (division))
        return false;

    // The processor moves these parameters to the pitches the engine played; only a value
    // different from the one it wrote last comes from the user.
    const auto written = processor.getEngineWrittenDivisionPitch (division);
    const auto value = (double) parameter.getProperty (paramValue);
    return ! std::isnan (written) && std::abs (value - (double) written) < 1.0e-6;
}

void DirtyStateListener::markDirty()
{
    if (state.dirtySuppressionCount.load() > 0)
        return;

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
