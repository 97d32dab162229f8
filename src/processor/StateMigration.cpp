/*
 * Brings a stored state document up to version 2 in place. A document without a version counts as
 * 0 and first has its SharedState child's properties renamed, with the legacy harmony number or
 * name turned into an id. Anything below version 2 then has its freezeState parameter turned into
 * generate with the value inverted. The version is stamped last, so running migrateState again on
 * its result changes nothing.
 */
#include "StateMigration.h"

#include "music/Constants.h"
#include "music/Identifiers.h"

namespace
{
const juce::Identifier versionId { "version" };
const juce::Identifier harmonicRhythmId { "harmonicRhythm" };
const juce::Identifier idId { "id" };
const juce::Identifier valueId { "value" };

constexpr int currentVersion = 2;

// Does nothing when the old property is absent, so an already renamed tree keeps its new property;
// when both exist, the old value overwrites the new one.
void moveProperty (juce::ValueTree& tree, const juce::Identifier& from, const juce::Identifier& to)
{
    if (! tree.hasProperty (from))
        return;

    const auto value = tree.getProperty (from);
    tree.removeProperty (from, nullptr);
    tree.setProperty (to, value, nullptr);
}

bool isDigitsOnly (const juce::String& text)
{
    return text.containsOnly ("0123456789");
}

// Numbers and all-digit texts are 1-based positions in the legacy id list: 3 or "003" gives
// "pentatonic_1b", while 0 and out-of-range values give empty. Other texts are display names
// looked up in harmonicTypeNames.
juce::String harmonicTypeIdFromLegacy (const juce::var& legacy)
{
    if (legacy.isInt() || legacy.isInt64() || (legacy.isString() && isDigitsOnly (legacy.toString())))
    {
        // Long digit strings are out of range anyway; cut them before reading so nothing overflows.
        const auto digits = legacy.toString().trimCharactersAtStart ("0");
        // Texts longer than six digits become -1 and numbers are clamped to -1..1000 before
        // narrowing, so a huge stored value cannot overflow int.
        const auto number = legacy.isString() ? (digits.length() > 6 ? -1 : digits.getIntValue())
                                              : static_cast<int> (juce::jlimit<juce::int64> (-1, 1000, static_cast<juce::int64> (legacy)));
        const auto& ids = getLegacyHarmonicTypeIds();
        return number >= 1 && number <= ids.size() ? ids[number - 1] : juce::String();
    }

    if (legacy.isString())
    {
        const auto index = harmonicTypeNames.indexOf (legacy.toString());
        return index >= 0 ? harmonicTypeIds[index] : juce::String();
    }

    return {};
}

void renameSharedStateProperties (juce::ValueTree& document)
{
    if (auto shared = document.getChildWithName (IDs::SharedState); shared.isValid())
        moveProperty (shared, harmonicRhythmId, IDs::clave);

    if (auto shared = document.getChildWithName (IDs::SharedState); shared.isValid())
        moveProperty (shared, IDs::rootNote, IDs::tonic);

    auto shared = document.getChildWithName (IDs::SharedState);

    // The harmony conversion runs only when a legacy harmonicType exists and no harmonicTypeId has
    // been set yet.
    if (! shared.isValid() || shared.hasProperty (IDs::harmonicTypeId) || ! shared.hasProperty (IDs::harmonicType))
        return;

    const auto id = harmonicTypeIdFromLegacy (shared.getProperty (IDs::harmonicType));
    // The legacy property is removed even when it maps to no id, which leaves no harmony chosen.
    shared.removeProperty (IDs::harmonicType, nullptr);

    if (id.isNotEmpty())
        shared.setProperty (IDs::harmonicTypeId, id, nullptr);
}

// Older versions had "freezeState", the opposite of today's "generate".
void renameFreezeParameter (juce::ValueTree& document)
{
    // Only grandchildren are searched, and only the first freezeState entry found is converted.
    for (auto child : document)
    {
        for (auto grandchild : child)
        {
            if (! grandchild.hasProperty (idId) || grandchild.getProperty (idId).toString() != "freezeState")
                continue;

            const double freeze = grandchild.getProperty (valueId, 0.0);
            grandchild.setProperty (idId, IDs::generate.toString(), nullptr);
            // Freeze at 0.5 or more means generate off: 1.0 becomes 0.0 and 0.2 becomes 1.0.
            grandchild.setProperty (valueId, static_cast<float> (freeze) >= 0.5f ? 0.0 : 1.0, nullptr);
            return;
        }
    }
}
} // namespace

// Order matters: position n - 1 holds the id that legacy states stored as number n.
const juce::StringArray& getLegacyHarmonicTypeIds()
{
    static const juce::StringArray ids { "overtone_1", "pentatonic_1a", "pentatonic_1b", "pentatonic_1c",
                                         "overtone_2", "hexatonic_1", "hexatonic_2", "hexatonic_3",
                                         "heptatonic_overtone", "generator_3_1", "generator_3_2",
                                         "generator_3_3", "pentatonic_2a", "pentatonic_2b", "heptatonic" };
    return ids;
}

juce::ValueTree migrateState (juce::ValueTree document)
{
    if (! document.isValid())
        return {};

    const bool hasVersion = document.hasProperty (versionId);
    const int version = hasVersion ? static_cast<int> (document.getProperty (versionId)) : 0;

    if (version < 1)
        renameSharedStateProperties (document);

    // A version-1 document skips the renames but still gets the parameter conversion.
    if (version < currentVersion)
        renameFreezeParameter (document);

    document.setProperty (versionId, currentVersion, nullptr);
    return document;
}
