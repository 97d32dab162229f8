/*
 * Defines the 18 named parameters and the 64 division-pitch floats and builds the host layout from
 * them. createParameterLayout creates every parameter in table order, stores each raw pointer in
 * Parameters and passes ownership on with the layout. getParameterRange and getParameterDefault
 * look ids up in the same table first. They then fall back to parsing the division-pitch id form.
 * Every id carries the same version hint.
 */
#include "Parameters.h"

#include "music/PhraseModes.h"

namespace
{
constexpr int parameterVersionHint = 1;

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

template <typename ParameterType, typename... Args>
ParameterType* add (ParameterList& list, Args&&... args)
{
    // The raw pointer stays valid after the move, because moving the unique_ptr does not move the
    // parameter; the list owns it from here on.
    auto parameter = std::make_unique<ParameterType> (std::forward<Args> (args)...);
    auto* raw = parameter.get();
    list.push_back (std::move (parameter));
    return raw;
}

juce::ParameterID makeId (const NamedParameterInfo& info)
{
    return { info.id, parameterVersionHint };
}

juce::AudioParameterInt* addInt (ParameterList& list, const NamedParameterInfo& info)
{
    jassert (info.kind == ParameterKind::integer);
    return add<juce::AudioParameterInt> (list, makeId (info), info.name, info.minValue, info.maxValue, info.defaultValue);
}

juce::AudioParameterBool* addBool (ParameterList& list, const NamedParameterInfo& info)
{
    jassert (info.kind == ParameterKind::boolean);
    return add<juce::AudioParameterBool> (list, makeId (info), info.name, info.defaultValue != 0);
}

juce::AudioParameterChoice* addChoice (ParameterList& list, const NamedParameterInfo& info, const juce::StringArray& choices)
{
    // Choices start at 0, so there must be maxValue + 1 names: "output" has maxValue 1 and two
    // names.
    jassert (info.kind == ParameterKind::choice && choices.size() == info.maxValue + 1);
    return add<juce::AudioParameterChoice> (list, makeId (info), info.name, choices, info.defaultValue);
}

constexpr float defaultDivisionPitch = 0.5f;

bool isDivisionPitchId (const juce::String& id)
{
    if (! id.startsWith ("divisionPitch"))
        return false;

    // "divisionPitch" is 13 characters long, so the rest of the id is the number.
    const auto number = id.substring (13);
    // Accepts exactly "1" to "64". For example, "divisionPitch07" (leading zero),
    // "divisionPitch65" (above the count), "divisionPitch" (empty) and "divisionPitch+5" (sign)
    // are all refused.
    return number.containsOnly ("0123456789") && number.isNotEmpty() && ! number.startsWithChar ('0')
           && number.length() <= 2 && number.getIntValue() <= Parameters::numDivisionPitchParameters;
}
} // namespace

// The table is built once, on the first call. createParameterLayout reads it by fixed index, so
// each entry's position and the index used there must stay in step.
const std::array<NamedParameterInfo, numNamedParameters>& getNamedParameterInfo()
{
    using K = ParameterKind;
    // Host order: saved projects and automation refer to it, never reorder.
    static const std::array<NamedParameterInfo, numNamedParameters> table { {
        { "corvalinDensity", "Accomp Density", K::integer, 0, 100, 20 },
        { "instanceMute", "Instance Mute", K::boolean, 0, 1, 0 },
        { "corvalinNovelty", "Accomp Pitch Variance", K::integer, 0, 100, 0 },
        { "corvalinRhythmicTension", "Accomp Rhythmic Tension", K::integer, 0, 100, 0 },
        { "corvalinRangeBottom", "Accomp Range Bottom", K::integer, 36, 120, 60 },
        { "corvalinRangeTop", "Accomp Range Top", K::integer, 36, 120, 72 },
        { "velocityRangeBottom", "Accomp Velocity Bottom", K::integer, 0, 127, 80 },
        { "velocityRangeTop", "Accomp Velocity Top", K::integer, 0, 127, 80 },
        { "melodyRangeBottom", "Melody Range Bottom", K::integer, 36, 120, 55 },
        { "melodyRangeTop", "Melody Range Top", K::integer, 36, 120, 79 },
        { "syllableLength", "Melody Density", K::integer, 0, 100, 50 },
        { "phraseNovelty", "Melody Development", K::integer, 0, 100, 20 },
        { "wordsPerPhraseMin", "Melody Phrase Length Min", K::integer, 1, 8, 2 },
        { "wordsPerPhraseMax", "Melody Phrase Length Max", K::integer, 1, 8, 3 },
        { "minPhraseSpacing", "Melody Space", K::integer, 3, 24, 6 },
        { "output", "Output Mode", K::choice, 0, 1, 0 },
        { "phraseMode", "Melody Phrase Mode", K::choice, 0, 3, 0 },
        { "generate", "Generate", K::boolean, 0, 1, 1 },
    } };
    return table;
}

bool getParameterRange (const juce::String& parameterId, float& minValue, float& maxValue)
{
    // Named ids are checked before the division-pitch form, so a named id never falls through to
    // the parse.
    for (const auto& info : getNamedParameterInfo())
    {
        if (parameterId == info.id)
        {
            // Choices and booleans report index ranges: phraseMode gives 0 to 3 and instanceMute
            // gives 0 to 1.
            minValue = (float) info.minValue;
            maxValue = (float) info.maxValue;
            return true;
        }
    }

    if (! isDivisionPitchId (parameterId))
        return false;

    minValue = 0.0f;
    maxValue = 1.0f;
    return true;
}

std::optional<float> getParameterDefault (const juce::String& parameterId)
{
    for (const auto& info : getNamedParameterInfo())
        if (parameterId == info.id)
            return (float) info.defaultValue;

    if (isDivisionPitchId (parameterId))
        return defaultDivisionPitch;

    return std::nullopt;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (Parameters& p)
{
    const auto& info = getNamedParameterInfo();
    ParameterList list;
    // 18 named parameters plus 64 division pitches make the 82 entries.
    list.reserve ((size_t) (numNamedParameters + Parameters::numDivisionPitchParameters));

    // Each index is the entry's position in the table, and the calls follow the table's order, so
    // host order equals table order.
    p.corvalinDensity = addInt (list, info[0]);
    p.instanceMute = addBool (list, info[1]);
    p.corvalinNovelty = addInt (list, info[2]);
    p.corvalinRhythmicTension = addInt (list, info[3]);
    p.corvalinRangeBottom = addInt (list, info[4]);
    p.corvalinRangeTop = addInt (list, info[5]);
    p.velocityRangeBottom = addInt (list, info[6]);
    p.velocityRangeTop = addInt (list, info[7]);
    p.melodyRangeBottom = addInt (list, info[8]);
    p.melodyRangeTop = addInt (list, info[9]);
    p.syllableLength = addInt (list, info[10]);
    p.phraseNovelty = addInt (list, info[11]);
    p.wordsPerPhraseMin = addInt (list, info[12]);
    p.wordsPerPhraseMax = addInt (list, info[13]);
    p.minPhraseSpacing = addInt (list, info[14]);
    // The position of each name is the index the parameter stores: "Melody" is 0 and "Harmony" is
    // 1.
    p.output = addChoice (list, info[15], { "Melody", "Harmony" });
    // The assert in addChoice requires phraseModeNames to hold exactly 4 names, since phraseMode's
    // maxValue is 3.
    p.phraseMode = addChoice (list, info[16], phraseModeNames);
    p.generate = addBool (list, info[17]);

    for (int i = 0; i < Parameters::numDivisionPitchParameters; ++i)
    {
        // Division i gets the id divisionPitch(i + 1) and the display name "Division (i + 1)
        // Pitch". The range is 0 to 1, continuous (interval 0) and linear (skew 1).
        p.divisionPitch[(size_t) i] = add<juce::AudioParameterFloat> (list,
                                                                      juce::ParameterID { getDivisionPitchParameterId (i), parameterVersionHint },
                                                                      "Division " + juce::String (i + 1) + " Pitch",
                                                                      juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f, false),
                                                                      defaultDivisionPitch);
    }

    // The layout takes over the unique_ptrs; the pointers stored in p stay valid while the
    // processor lives.
    return { list.begin(), list.end() };
}

juce::String getDivisionPitchParameterId (int divisionIndex)
{
    // Index 0 gives "divisionPitch1" and index 63 gives "divisionPitch64", the same range
    // isDivisionPitchId accepts.
    return "divisionPitch" + juce::String (divisionIndex + 1);
}
