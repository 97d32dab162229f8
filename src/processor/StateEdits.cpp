/*
 * Classifies property changes with one table of exceptions: each listed property says whether it
 * edits the preset and whether it edits the host's saved state, and anything unlisted edits both.
 * A parameter's value is looked up by the parameter's id, so parameters share the table with
 * ordinary tree properties.
 */
#include "StateEdits.h"

#include "music/Identifiers.h"

namespace
{
// Type and property names that mark a parameter's entry in the parameter tree.
const juce::Identifier paramType { "PARAM" };
const juce::Identifier paramId { "id" };
const juce::Identifier paramValue { "value" };

struct Rule
{
    juce::Identifier property;
    bool editsPreset, editsHostState;
};

// Properties not listed edit both.
const std::vector<Rule>& rules()
{
    // Built once on first call; both questions search it linearly by name.
    static const std::vector<Rule> table {
        { IDs::preset, false, true },
        { IDs::dirty, false, false },
        { IDs::dawSync, false, true },
        { IDs::dawBpm, false, false },
        { IDs::tempoMultiplier, false, true },
        { IDs::bpm, false, true },
        { IDs::generate, false, true },
        { IDs::pluginScaleFactor, false, false },
        { IDs::mpeEnabled, false, true },
        { IDs::melodyOutput, false, true },
        { IDs::mpeUpperZone, false, true },
        { IDs::mpeMemberChannels, false, true },
        { IDs::pitchBendRange, false, true },
        { IDs::mpePitchBendRange, false, true },
        { IDs::accentPattern, false, true },
        { IDs::lastModified, false, false },
        { IDs::colourScheme, false, false },
        { IDs::pitchSlidersVisibility, true, false }, // what the grid shows, not what plays
    };
    return table;
}

// Matches by text, so a parameter id and a tree property of the same name share one rule; null
// when the name is unlisted.
const Rule* findRule (const juce::String& name)
{
    for (const auto& rule : rules())
        if (rule.property.toString() == name)
            return &rule;
    return nullptr;
}
} // namespace

namespace StateEdits
{
bool isParameterValue (const juce::ValueTree& tree, const juce::Identifier& property)
{
    return property == paramValue && tree.hasType (paramType);
}

bool editsPreset (const juce::ValueTree& tree, const juce::Identifier& property)
{
    // A parameter's value counts by its id, so moving the generate parameter does not edit the
    // preset.
    const auto name = isParameterValue (tree, property) ? tree.getProperty (paramId).toString() : property.toString();
    const auto* rule = findRule (name);
    return rule == nullptr || rule->editsPreset;
}

bool editsHostState (const juce::ValueTree& tree, const juce::Identifier& property)
{
    // A parameter's entry carries nothing but its id and its value.
    if (tree.hasType (paramType))
        return false;
    const auto* rule = findRule (property.toString());
    return rule == nullptr || rule->editsHostState;
}
} // namespace StateEdits
