/*
 * Keeps the shared musical setting as properties of one ValueTree and reads them back in typed
 * form. Setters go through setIfAllowed, which drops writes while setterSuppressionCount is
 * raised, and setDirty is also gated by dirtySuppressionCount. The object listens to its own tree
 * and stamps lastModified on other property changes, skipping the stamp itself, the host tempo and
 * any change made while either counter is raised. Chord queries combine the harmony id, the cell
 * grid, the division count, the tonic and the displacement, with user harmonies read through
 * customHarmonyCache. The process-wide instance is held through a weak pointer, so it lives only
 * while someone holds it.
 */
#include "SharedState.h"

#include "HarmonyPresetLibrary.h"
#include "PresetFileAccess.h"
#include "StateValidation.h"
#include "music/ClavePattern.h"
#include "music/NumberText.h"
#include "music/Constants.h"
#include "music/HarmonicTypes.h"
#include "music/Identifiers.h"

#include <algorithm>
#include <chrono>

namespace
{
// Wall-clock milliseconds since the epoch, the value written into lastModified.
juce::int64 nowInMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (system_clock::now().time_since_epoch()).count();
}
} // namespace

SharedState::SharedState()
    : state (IDs::SharedState)
{
    // Listening to its own tree is what lets valueTreePropertyChanged stamp lastModified; the
    // destructor detaches it again.
    state.addListener (this);
}

SharedState::~SharedState()
{
    state.removeListener (this);
}

std::shared_ptr<SharedState> SharedState::getInstance()
{
    // Function statics: the lock guards the weak pointer, so two callers asking at once get one
    // object, and the weak pointer itself does not keep the object alive.
    static juce::SpinLock lock;
    static std::weak_ptr<SharedState> instance;

    const juce::SpinLock::ScopedLockType scopedLock (lock);
    auto strong = instance.lock();

    // Null on first use and again after the last holder released the previous object, so a fresh,
    // empty state is made then.
    if (strong == nullptr)
    {
        strong = std::make_shared<SharedState>();
        instance = strong;
    }

    return strong;
}

std::unique_ptr<SharedState> SharedState::createPrivateCopy() const
{
    auto copy = std::make_unique<SharedState>();
    // Only the root's properties are copied, not its children; the copy's counters start at zero
    // whatever this object's are.
    copy->state.copyPropertiesFrom (state, nullptr);
    return copy;
}

bool SharedState::settersSuppressed() const
{
    return setterSuppressionCount.load() > 0;
}

void SharedState::setIfAllowed (const juce::Identifier& property, const juce::var& value)
{
    if (! settersSuppressed())
        state.setProperty (property, value, nullptr);
}

CellGrid SharedState::getCellStates() const
{
    // Reads the stored text back into rows; for example "101,01" gives a row of three cells and a
    // row of two.
    return parseCellStates (state.getProperty (IDs::cellStates).toString());
}

void SharedState::setCellStates (const CellGrid& rows)
{
    // Stores one text of "1" and "0" characters per row, rows joined by commas: {{true, false},
    // {false}} becomes "10,0", which parseCellStates reads back unchanged.
    juce::StringArray texts;

    for (const auto& row : rows)
    {
        juce::String text;
        text.preallocateBytes (row.size());

        for (bool cell : row)
            text << (cell ? "1" : "0");

        texts.add (text);
    }

    setIfAllowed (IDs::cellStates, texts.joinIntoString (","));
}

// Each getter passes a default that is used only when the property is absent; a text stored from
// XML converts through var, so "7" reads as 7.
int SharedState::getRhythmicDisplacement() const { return state.getProperty (IDs::rhythmicDisplacement, 0); }
void SharedState::setRhythmicDisplacement (int divisions) { setIfAllowed (IDs::rhythmicDisplacement, divisions); }
int SharedState::getTonic() const { return state.getProperty (IDs::tonic, 0); }
void SharedState::setTonic (int pitchClass) { setIfAllowed (IDs::tonic, pitchClass); }
int SharedState::getBpm() const { return state.getProperty (IDs::bpm, 120); }
void SharedState::setBpm (int bpm) { setIfAllowed (IDs::bpm, bpm); }
void SharedState::setHarmonicTypeId (const juce::String& id) { setIfAllowed (IDs::harmonicTypeId, id); }
juce::String SharedState::getDivisions() const { return state.getProperty (IDs::divisions).toString(); }
void SharedState::setDivisions (const juce::String& divisions) { setIfAllowed (IDs::divisions, divisions); }
juce::String SharedState::getSwing() const { return state.getProperty (IDs::swing).toString(); }
void SharedState::setSwing (const juce::String& swing) { setIfAllowed (IDs::swing, swing); }
juce::String SharedState::getClave() const { return state.getProperty (IDs::clave).toString(); }
void SharedState::setClave (const juce::String& clave) { setIfAllowed (IDs::clave, clave); }
bool SharedState::getDawSync() const { return state.getProperty (IDs::dawSync, false); }
void SharedState::setDawSync (bool enabled) { setIfAllowed (IDs::dawSync, enabled); }
double SharedState::getDawBpm() const { return state.getProperty (IDs::dawBpm, 120.0); }
void SharedState::setDawBpm (double bpm) { setIfAllowed (IDs::dawBpm, bpm); }
juce::String SharedState::getTempoMultiplier() const { return state.getProperty (IDs::tempoMultiplier, "1").toString(); }
void SharedState::setTempoMultiplier (const juce::String& multiplier) { setIfAllowed (IDs::tempoMultiplier, multiplier); }
bool SharedState::getShaker() const { return state.getProperty (IDs::shaker, false); }
void SharedState::setShaker (bool enabled) { setIfAllowed (IDs::shaker, enabled); }
juce::String SharedState::getPreset() const { return state.getProperty (IDs::preset).toString(); }
bool SharedState::isUserPreset() const { return state.getProperty (IDs::userPreset, false); }

void SharedState::setPreset (const juce::String& name, bool userPreset)
{
    // Returns before anything is written while setters are suppressed, so the flag and the name
    // are never written apart.
    if (settersSuppressed())
        return;

    {
        // Which of two namesakes is meant belongs to the name, not to the setting.
        ++dirtySuppressionCount;
        // The count is lowered when this block ends, before the name is written, so only the
        // flag's change is hidden from listeners that check the count, this object's lastModified
        // stamp included.
        const juce::ScopeGuard lower { [this] { --dirtySuppressionCount; } };

        // A false flag is removed rather than stored, so a factory preset leaves no userPreset
        // property and isUserPreset reads its default.
        if (userPreset)
            state.setProperty (IDs::userPreset, true, nullptr);
        else
            state.removeProperty (IDs::userPreset, nullptr);
    }

    setIfAllowed (IDs::preset, name);
}
bool SharedState::isDirty() const { return state.getProperty (IDs::dirty, false); }
bool SharedState::getTuningEnabled() const { return state.getProperty (IDs::tuningEnabled, false); }
void SharedState::setTuningEnabled (bool enabled) { setIfAllowed (IDs::tuningEnabled, enabled); }
juce::String SharedState::getTuningPreset() const { return state.getProperty (IDs::tuningPreset).toString(); }
void SharedState::setTuningPreset (const juce::String& name) { setIfAllowed (IDs::tuningPreset, name); }

void SharedState::setDirty (bool dirty)
{
    // Does nothing during a preset load; setIfAllowed also drops the write while setters are
    // suppressed.
    if (dirtySuppressionCount.load() <= 0)
        setIfAllowed (IDs::dirty, dirty);
}

juce::String SharedState::getLastUsedSwing (bool threePulseBeats) const
{
    // Swing is remembered separately for three-pulse and four-pulse beats, under two properties.
    return state.getProperty (threePulseBeats ? IDs::lastUsed3Swing : IDs::lastUsed4Swing).toString();
}

void SharedState::setLastUsedSwing (bool threePulseBeats, const juce::String& swing)
{
    setIfAllowed (threePulseBeats ? IDs::lastUsed3Swing : IDs::lastUsed4Swing, swing);
}

// Prefers a non-empty harmonicTypeId text. Otherwise a legacy harmonicType display name maps
// through harmonicTypeNames to the id at the same index; an unknown name or a value that is not a
// string gives empty.
juce::String SharedState::getHarmonicTypeId() const
{
    const auto id = state.getProperty (IDs::harmonicTypeId);

    if (id.isString() && id.toString().isNotEmpty())
        return id.toString();

    // Older states named the harmony by its display name.
    const auto legacy = state.getProperty (IDs::harmonicType);

    if (legacy.isString() && legacy.toString().isNotEmpty())
    {
        const auto index = harmonicTypeNames.indexOf (legacy.toString());
        return index >= 0 ? harmonicTypeIds[index] : juce::String();
    }

    return {};
}

// An id starting with "custom_" is a user harmony and gives -1; a built-in id at index i gives i +
// 1. An empty or unknown id falls back to reading a remaining harmonicType property as a number,
// else 0.
int SharedState::getHarmonicType() const
{
    const auto id = getHarmonicTypeId();

    if (id.isNotEmpty())
    {
        if (id.startsWith ("custom_"))
            return -1;

        if (const auto index = harmonicTypeIds.indexOf (id); index >= 0)
            return index + 1;
    }

    return state.hasProperty (IDs::harmonicType) ? static_cast<int> (state.getProperty (IDs::harmonicType)) : 0;
}

int SharedState::getNumDivisions() const
{
    // The text up to the first blank goes to parseLeadingInteger; an absent property is read as
    // "0".
    const auto text = state.getProperty (IDs::divisions, "0").toString();
    return parseLeadingInteger (text.upToFirstOccurrenceOf (" ", false, false));
}

ChordList SharedState::getChords() const
{
    // User harmonies come from the cache by id and built-ins from findHarmonicType; an id found by
    // neither gives no chords.
    const auto id = getHarmonicTypeId();

    if (id.startsWith ("custom_"))
        return customHarmonyCache.lookup (id).chords;

    if (const auto* type = findHarmonicType (id))
        return type->chords;

    return {};
}

int SharedState::getNumChords() const
{
    return (int) getChords().size();
}

// Takes one chord per division that has a set cell, skipping the others, transposes each by the
// tonic, then rotates left by the displacement modulo the count. With three chords [A, B, C] and
// displacement -1, shift is ((-1 % 3) + 3) % 3 = 2, giving [C, A, B].
ChordList SharedState::getChordSequence() const
{
    const auto chords = getChords();
    const auto numChords = (int) chords.size();
    const auto perDivision = getChordIndexPerDivision (getCellStates(), numChords, getNumDivisions());
    const int tonic = state.getProperty (IDs::tonic, 0);

    ChordList sequence;

    for (const auto index : perDivision)
    {
        if (index < 0)
            continue;

        auto chord = chords[(size_t) index];

        for (auto& note : chord)
            note = (int) (((juce::int64) note + tonic) % 12 + 12) % 12;

        sequence.push_back (std::move (chord));
    }

    const auto n = (juce::int64) sequence.size();

    // The early return keeps the modulo below from dividing by zero.
    if (n == 0)
        return sequence;

    // Read as int, then widened so the modulo arithmetic runs in 64 bits like the count.
    const juce::int64 displacement = static_cast<int> (state.getProperty (IDs::rhythmicDisplacement, 0));
    const auto shift = ((displacement % n) + n) % n;
    std::rotate (sequence.begin(), sequence.begin() + shift, sequence.end());
    return sequence;
}

juce::String SharedState::getExpandedClave() const
{
    return expandClavePattern (state.getProperty (IDs::clave).toString());
}

std::vector<int> SharedState::getClaveGroups() const
{
    // No groups without a positive division count or a clave text, whatever the clave would expand
    // to.
    if (getNumDivisions() <= 0 || getClave().isEmpty())
        return {};

    return getExpandedClaveGroupLengths (getExpandedClave());
}

bool SharedState::isComplete() const
{
    // A user harmony (-1) counts as chosen like a built-in one; each of the three text properties
    // must be present and non-empty.
    const auto h = getHarmonicType();
    const auto hasText = [this] (const juce::Identifier& id)
    {
        const auto value = state.getProperty (id);
        return ! value.isVoid() && value.toString().isNotEmpty();
    };

    return (h > 0 || h == -1) && hasText (IDs::divisions) && hasText (IDs::swing) && hasText (IDs::clave);
}

juce::String SharedState::findCustomHarmonyName (const juce::String& id) const
{
    return id.startsWith ("custom_") ? customHarmonyCache.lookup (id).name : juce::String();
}

juce::String SharedState::toXmlString() const
{
    // An invalid tree or a failed conversion gives an empty text rather than a document.
    if (! state.isValid())
        return {};

    if (auto xml = state.createXml())
        return xml->toString();

    return {};
}

bool SharedState::loadFromXmlString (const juce::String& text)
{
    // The text must parse and have a SharedState root; after repairSharedState the root's
    // properties replace this tree's, children are left as they are, and each changed property
    // notifies listeners.
    const auto xml = parseUntrustedXml (text);

    if (xml == nullptr)
        return false;

    auto pasted = juce::ValueTree::fromXml (*xml);

    if (! pasted.hasType (IDs::SharedState))
        return false;

    repairSharedState (pasted);
    state.copyPropertiesFrom (pasted, nullptr);
    return true;
}

// Stamps lastModified for property changes on a SharedState tree, except the stamp itself, the
// host tempo and any change while either counter is raised.
void SharedState::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tempo the host reports is not an edit: it must not make this state newer than a
    // project that is about to be restored.
    if (property == IDs::lastModified || property == IDs::dawBpm || setterSuppressionCount.load() > 0
        || dirtySuppressionCount.load() > 0
        || ! tree.isValid() || ! tree.hasType (IDs::SharedState))
        return;

    // Written excluding this listener, so the stamp does not trigger another stamp; other
    // listeners still hear it.
    tree.setPropertyExcludingListener (this, IDs::lastModified, nowInMilliseconds(), nullptr);
}

// Any character other than "1" to "9", such as "0" or a blank, is an unset cell, so "1a9" gives
// true, false, true.
CellGrid parseCellStates (const juce::String& text)
{
    CellGrid rows;

    if (text.isEmpty())
        return rows;

    juce::StringArray tokens;
    tokens.addTokens (text, ",", "");

    for (const auto& token : tokens)
    {
        std::vector<bool> row;
        row.reserve ((size_t) token.length());

        for (auto p = token.getCharPointer(); ! p.isEmpty(); ++p)
            row.push_back (*p >= '1' && *p <= '9');

        rows.push_back (std::move (row));
    }

    return rows;
}

// Rows are scanned from numChords - 1, which is chord 0, downward, so the lowest set row wins:
// with three chords and rows 0 and 2 set in a column, row 2 is found first and gives chord 0.
std::vector<int> getChordIndexPerDivision (const CellGrid& cells, int numChords, int numDivisions)
{
    // A negative division count gives an empty result; every entry starts at -1, meaning no chord.
    std::vector<int> result ((size_t) juce::jmax (0, numDivisions), -1);

    // Without chords every division stays -1.
    if (numChords <= 0)
        return result;

    for (size_t i = 0; i < result.size(); ++i)
    {
        for (int r = numChords - 1; r >= 0; --r)
        {
            const auto row = (size_t) r;

            if (row < cells.size() && i < cells[row].size() && cells[row][i])
            {
                result[i] = numChords - 1 - r;
                break;
            }
        }
    }

    return result;
}
