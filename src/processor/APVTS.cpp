/*
 * Extends JUCE's AudioProcessorValueTreeState with a fixed "Parameters" tree type and no undo
 * manager. It also reads instance settings that are stored as root properties of that tree. A load
 * goes through replaceStateKeepingUnlistedParameters, which adds current-value entries for
 * parameters the new tree lacks and then hands the tree to replaceState. The MPE and pitch-bend
 * readers work on any such tree and fall back to defaults for out-of-range values.
 */
#include "APVTS.h"

#include "music/Identifiers.h"

#include <cmath>
#include <unordered_set>

APVTS::APVTS (juce::AudioProcessor& processor, ParameterLayout layout)
    : juce::AudioProcessorValueTreeState (processor, nullptr, stateType, std::move (layout))
{
}

APVTS::APVTS (juce::AudioProcessor& processor, Parameters& parameters)
    : APVTS (processor, createParameterLayout (parameters))
{
}

void APVTS::replaceStateKeepingUnlistedParameters (juce::ValueTree newState)
{
    static const juce::Identifier paramType { "PARAM" }, idProperty { "id" }, valueProperty { "value" };

    // One pass over the document's entries rather than a search of them per parameter.
    std::unordered_set<juce::String> listed;
    // Only children that carry an "id" property count as listed.
    for (const auto& child : newState)
        if (const auto* id = child.getPropertyPointer (idProperty))
            listed.insert (id->toString());

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // Parameters that are not ranged have no paramID here and are left to replaceState.
        if (ranged == nullptr || listed.count (ranged->paramID) != 0)
            continue;

        juce::ValueTree param (paramType);
        param.setProperty (idProperty, ranged->paramID, nullptr);
        // getValue is normalised; the entry stores the parameter's own units, so 0.5 on a linear
        // 0..10 range is stored as 5.
        param.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
        newState.appendChild (param, nullptr);
    }

    replaceState (newState);
}

juce::String APVTS::getColourScheme() const
{
    return state.getProperty (IDs::colourScheme, "BurntOrange").toString();
}

namespace
{
// A bend range of zero would divide by zero in the tuning stage; anything implausible reads as
// the default instead.
double readBendRange (const juce::ValueTree& tree, const juce::Identifier& id, double fallback)
{
    const double value = tree.getProperty (id, fallback);
    // NaN and infinity fail isfinite. For example, 0 or 120 gives the fallback, while 24 passes.
    return std::isfinite (value) && value > 0.0 && value <= APVTS::maxPitchBendRange ? value : fallback;
}
} // namespace

MpeSettings APVTS::readMpeSettings (const juce::ValueTree& parameters)
{
    const MpeSettings defaults;
    const int channels = parameters.getProperty (IDs::mpeMemberChannels, defaults.memberChannels);

    // A stored 0 or 16 member channels reads as the default of 15.
    return { static_cast<bool> (parameters.getProperty (IDs::mpeUpperZone, defaults.upperZone)),
             (channels >= 1 && channels <= 15) ? channels : defaults.memberChannels,
             readBendRange (parameters, IDs::mpePitchBendRange, defaults.pitchBendRange) };
}

double APVTS::readPitchBendRange (const juce::ValueTree& parameters)
{
    // Falls back to 2 semitones when the property is absent or implausible.
    return readBendRange (parameters, IDs::pitchBendRange, APVTS::defaultPitchBendRange);
}
