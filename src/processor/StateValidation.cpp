#include "StateValidation.h"

#include "APVTS.h"
#include "Parameters.h"
#include "SharedState.h"
#include "StateMigration.h"
#include "music/ClavePattern.h"
#include "music/NumberText.h"
#include "music/Constants.h"
#include "music/Identifiers.h"

#include <cmath>
#include <optional>

namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

constexpr int maxDivisions = 64;
constexpr int maxGridRows = 64;
constexpr int maxTextLength = 256;

// Values read from XML are texts; values set by code keep their own type.
std::optional<juce::int64> readInteger (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return static_cast<juce::int64> (value);

    if (value.isBool())
        return static_cast<bool> (value) ? 1 : 0;

    if (value.isDouble())
    {
        const double d = value;
        if (std::isfinite (d) && d == std::floor (d) && std::abs (d) < 1.0e15)
            return static_cast<juce::int64> (d);
        return std::nullopt;
    }

    if (! value.isString())
        return std::nullopt;

    auto text = value.toString().trim();
    const bool negative = text.startsWithChar ('-');

    if (negative || text.startsWithChar ('+'))
        text = text.substring (1);

    if (text.isEmpty() || text.length() > 15 || ! text.containsOnly ("0123456789"))
        return std::nullopt;

    const auto magnitude = text.getLargeIntValue();
    return negative ? -magnitude : magnitude;
}

std::optional<double> readNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        const double d = value;
        return std::isfinite (d) ? std::optional<double> (d) : std::nullopt;
    }

    if (! value.isString())
        return std::nullopt;

    return parseFiniteNumber (value.toString());
}

bool isBoolean (const juce::var& value)
{
    if (value.isBool())
        return true;

    if (auto n = readInteger (value))
        return *n == 0 || *n == 1;

    const auto text = value.toString();
    return text == "true" || text == "false";
}

bool isPlainText (const juce::var& value, int maxLength = maxTextLength)
{
    if (! value.isString())
        return false;

    const auto text = value.toString();

    if (text.length() > maxLength)
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return false;

    return true;
}

// A number in range is stored as a number, not as the text it came as: what reads it later
// (JUCE's var conversion) then never parses outside text.
void keepNumberIn (juce::ValueTree& tree, const juce::Identifier& property, double lowExclusive, double highInclusive)
{
    if (! tree.hasProperty (property))
        return;

    const auto value = readNumber (tree.getProperty (property));
    if (value.has_value() && *value > lowExclusive && *value <= highInclusive)
        tree.setProperty (property, *value, nullptr);
    else
        tree.removeProperty (property, nullptr);
}

template <typename Check>
void removeUnless (juce::ValueTree& tree, const juce::Identifier& property, Check isValid)
{
    if (tree.hasProperty (property) && ! isValid (tree.getProperty (property)))
        tree.removeProperty (property, nullptr);
}

auto integerIn (juce::int64 low, juce::int64 high)
{
    return [low, high] (const juce::var& v)
    {
        const auto n = readInteger (v);
        return n.has_value() && *n >= low && *n <= high;
    };
}


auto oneOf (const juce::StringArray& allowed)
{
    return [&allowed] (const juce::var& v) { return v.isString() && allowed.contains (v.toString()); };
}

// Digits only; a 0 is read as a pulse of weight 1 (patternDigitValue), so it is kept.
bool isSwingText (const juce::var& v)
{
    return v.isString() && v.toString().length() <= 16 && v.toString().isNotEmpty()
           && v.toString().containsOnly ("0123456789");
}

bool isPatternText (const juce::var& v)
{
    return isPlainText (v, maxDivisions);
}

// Grids that fit no harmony and no divisions choice are dropped; stray characters are written
// the way the grid itself writes them, which reads the same.
void repairCellStates (juce::ValueTree& shared)
{
    if (! shared.hasProperty (IDs::cellStates))
        return;

    const auto value = shared.getProperty (IDs::cellStates);
    const auto text = value.toString();

    if (! value.isString() || text.length() > maxGridRows * (maxDivisions + 1))
    {
        shared.removeProperty (IDs::cellStates, nullptr);
        return;
    }

    const auto rows = parseCellStates (text);
    bool fits = rows.size() <= (size_t) maxGridRows;

    for (const auto& row : rows)
        fits = fits && row.size() <= (size_t) maxDivisions;

    if (! fits)
    {
        shared.removeProperty (IDs::cellStates, nullptr);
        return;
    }

    if (! text.containsOnly ("01,"))
    {
        juce::StringArray rowTexts;

        for (const auto& row : rows)
        {
            juce::String rowText;
            for (bool cell : row)
                rowText << (cell ? "1" : "0");
            rowTexts.add (rowText);
        }

        shared.setProperty (IDs::cellStates, rowTexts.joinIntoString (","), nullptr);
    }
}

bool isPlayableClave (const juce::var& v)
{
    if (! isPlainText (v))
        return false;

    return ! getClaveGroupLengths (v.toString()).empty();
}

// Older states named the harmony by number or display name; only absurd numbers are dropped.
bool isLegacyHarmonicType (const juce::var& v)
{
    if (auto n = readInteger (v))
        return *n >= -1000 && *n <= 1000;

    return isPlainText (v) && ! v.toString().trim().containsOnly ("+-0123456789");
}

// Parameter ids are plain identifiers; anything else in a "PARAM" entry is damage.
bool isPlainIdentifier (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 64 || ! (juce::CharacterFunctions::isLetter (text[0]) || text[0] == '_'))
        return false;
    return text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

void repairParameterValue (juce::ValueTree& param)
{
    if (! isPlainIdentifier (param.getProperty (idProperty).toString()))
    {
        param.getParent().removeChild (param, nullptr);
        return;
    }

    float minValue = 0.0f, maxValue = 0.0f;
    const auto id = param.getProperty (idProperty).toString();

    if (! getParameterRange (id, minValue, maxValue))
        return;

    // JUCE saves an entry without a value for a parameter that never left its default, and reads
    // such an entry as the default: dropping it would keep whatever value the instance has now.
    // A value that is not a plain finite number is damage and reads as the default too.
    const auto value = param.hasProperty (valueProperty) ? readNumber (param.getProperty (valueProperty)) : std::nullopt;

    // Stored as a number, so JUCE's reading of the entry never parses the outside text.
    param.setProperty (valueProperty,
                       value.has_value() ? juce::jlimit ((double) minValue, (double) maxValue, *value)
                                         : (double) *getParameterDefault (id),
                       nullptr);
}
} // namespace

void repairSharedState (juce::ValueTree& shared)
{
    shared.removeAllChildren (nullptr);

    repairCellStates (shared);
    removeUnless (shared, IDs::rhythmicDisplacement, integerIn (-1000000, 1000000));
    removeUnless (shared, IDs::tonic, integerIn (0, 11));
    removeUnless (shared, IDs::bpm, integerIn (10, 300));
    keepNumberIn (shared, IDs::dawBpm, 0.0, 1000.0);
    removeUnless (shared, IDs::harmonicTypeId, [] (const juce::var& v) { return isPlainText (v); });
    removeUnless (shared, IDs::harmonicType, isLegacyHarmonicType);
    removeUnless (shared, IDs::divisions, oneOf (divisionNames));
    removeUnless (shared, IDs::clave, isPlayableClave);
    removeUnless (shared, IDs::swing, isSwingText);
    removeUnless (shared, IDs::lastUsed3Swing, isSwingText);
    removeUnless (shared, IDs::lastUsed4Swing, isSwingText);
    removeUnless (shared, IDs::tempoMultiplier, oneOf (tempoMultipliers));
    removeUnless (shared, IDs::shaker, isBoolean);
    removeUnless (shared, IDs::dawSync, isBoolean);
    removeUnless (shared, IDs::tuningEnabled, isBoolean);
    removeUnless (shared, IDs::dirty, isBoolean);
    removeUnless (shared, IDs::userPreset, isBoolean);
    removeUnless (shared, IDs::tuningPreset, [] (const juce::var& v) { return isPlainText (v); });
    removeUnless (shared, IDs::preset, [] (const juce::var& v) { return isPlainText (v); });
    removeUnless (shared, IDs::lastModified, integerIn (0, std::numeric_limits<juce::int64>::max()));
}

void repairParameterState (juce::ValueTree& parameters)
{
    removeUnless (parameters, IDs::melodyOutput, isBoolean);
    removeUnless (parameters, IDs::pitchSlidersVisibility, isBoolean);
    removeUnless (parameters, IDs::midiInputSetsTonic, isBoolean);
    removeUnless (parameters, IDs::mpeEnabled, isBoolean);
    removeUnless (parameters, IDs::mpeUpperZone, isBoolean);
    removeUnless (parameters, IDs::fixedBeginningPosition, integerIn (0, maxDivisions - 1));
    removeUnless (parameters, IDs::fixedEndingPosition, integerIn (0, maxDivisions - 1));
    removeUnless (parameters, IDs::accentPattern, isPatternText);
    removeUnless (parameters, IDs::tiePattern, isPatternText);
    removeUnless (parameters, IDs::mutedColumns, isPatternText);
    keepNumberIn (parameters, IDs::pluginScaleFactor, 0.1, 10.0);
    removeUnless (parameters, IDs::colourScheme, [] (const juce::var& v) { return isPlainText (v, 64); });
    removeUnless (parameters, IDs::mpeMemberChannels, integerIn (1, 15));
    keepNumberIn (parameters, IDs::mpePitchBendRange, 0.0, APVTS::maxPitchBendRange);
    keepNumberIn (parameters, IDs::pitchBendRange, 0.0, APVTS::maxPitchBendRange);

    // JUCE takes a parameter's value from any child carrying its id, whatever the child's type;
    // it writes only "PARAM" children, so any other child is damage that would go unchecked.
    for (int i = parameters.getNumChildren(); --i >= 0;)
    {
        if (auto child = parameters.getChild (i); child.hasType (paramType))
            repairParameterValue (child);
        else
            parameters.removeChild (i, nullptr);
    }
}

juce::ValueTree prepareLoadedDocument (juce::ValueTree document)
{
    if (! document.hasType (IDs::GlobalState))
        return {};

    migrateState (document);
    return validateGlobalState (document) ? document : juce::ValueTree();
}

bool validateGlobalState (juce::ValueTree& document)
{
    if (! document.hasType (IDs::GlobalState))
        return false;

    removeUnless (document, IDs::instanceSyncEnabled, isBoolean);

    for (auto child : document)
    {
        if (child.hasType (APVTS::stateType))
            repairParameterState (child);
        else if (child.hasType (IDs::SharedState))
            repairSharedState (child);
    }

    return true;
}
