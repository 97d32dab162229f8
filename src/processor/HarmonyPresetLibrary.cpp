/*
 * Reads harmony preset files from harmonyPresetFolder: listPresetFiles gathers the candidates,
 * readPreset parses one and checks its root tag, and readChords turns its chords list into
 * pitch-class vectors. The public functions build on these and read the disk on each call. A
 * generation counter and a list of registered watches let noteHarmonyPresetsChanged tell caches
 * and windows that the folder changed.
 */
#include "HarmonyPresetLibrary.h"

#include "PresetFileAccess.h"
#include "SettingsFolder.h"
#include "music/NumberText.h"

#include <algorithm>

namespace
{
const juce::String rootTag { "HarmonyPreset" };

// Only ever incremented; caches compare it with the value they stored when they read.
juce::uint32 presetGeneration = 0; // message thread

// Constructed on first use, so a watch made at any time finds the list ready.
std::vector<HarmonyPresetWatch*>& watches() // message thread
{
    static std::vector<HarmonyPresetWatch*> list;
    return list;
}

juce::Array<juce::File> listPresetFiles()
{
    if (! harmonyPresetFolder.isDirectory())
        return {};

    return harmonyPresetFolder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                               "*." + harmonyPresetFileExtension);
}

// Tag names are compared ignoring case, as older writers were not consistent.
bool hasTag (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

const juce::XmlElement* firstChild (const juce::XmlElement& parent, const juce::String& tag)
{
    for (const auto* child : parent.getChildIterator())
        if (hasTag (*child, tag))
            return child;

    return nullptr;
}

std::unique_ptr<juce::XmlElement> readPreset (const juce::File& file)
{
    auto xml = readXmlFile (file);
    // A file that parses but has another root tag counts as unreadable, just like a parse failure.
    return xml != nullptr && hasTag (*xml, rootTag) ? std::move (xml) : nullptr;
}

bool readChords (const juce::XmlElement& root, std::vector<std::vector<int>>& chords)
{
    const auto* list = firstChild (root, "chords");

    // A preset without a chords element holds an empty harmony, which is still accepted.
    if (list == nullptr)
        return true;

    for (const auto* chordElement : list->getChildIterator())
    {
        if (! hasTag (*chordElement, "chord"))
            continue;

        // Checked before each chord is added, so at most 64 chords are accepted and a 65th refuses
        // the whole preset.
        if ((int) chords.size() >= maxHarmonyChords)
            return false;

        std::vector<int> chord;
        const auto text = chordElement->getAllSubText().trim();

        // An empty chord element becomes an empty chord and keeps its place in the order.
        if (text.isNotEmpty())
        {
            juce::StringArray pieces;
            pieces.addTokens (text, ",", "");

            if (pieces.size() > maxNotesPerChord)
                return false;

            for (const auto& piece : pieces)
            {
                const auto note = parseLeadingInteger (piece.trim());

                // One note outside 0..11, such as 12, refuses the whole preset.
                if (note < 0 || note > 11)
                    return false;

                chord.push_back (note);
            }
        }

        chords.push_back (std::move (chord));
    }

    return true;
}
} // namespace

juce::StringArray getHarmonyPresetNames()
{
    juce::StringArray names;

    juce::File ignored;

    // A file is listed only if its name resolves back to that same file, so a name the resolver
    // refuses or maps elsewhere never appears.
    for (const auto& file : listPresetFiles())
        if (const auto name = file.getFileNameWithoutExtension();
            resolvePresetFile (harmonyPresetFolder, name, harmonyPresetFileExtension, ignored).wasOk() && ignored == file)
            names.add (name);

    names.sort (true);
    return names;
}

bool loadHarmonyPreset (const juce::String& presetName, juce::String& idOut, std::vector<std::vector<int>>& chordsOut)
{
    juce::File file;

    if (resolvePresetFile (harmonyPresetFolder, presetName, harmonyPresetFileExtension, file).failed())
        return false;

    const auto root = readPreset (file);

    if (root == nullptr)
        return false;

    // Chords go into a local, and idOut is written only after readChords succeeds, so a refusal
    // changes neither output.
    std::vector<std::vector<int>> chords;

    if (! readChords (*root, chords))
        return false;

    if (const auto* idElement = firstChild (*root, "id"))
        idOut = idElement->getAllSubText().trim();

    chordsOut = std::move (chords);
    return true;
}

juce::String findHarmonyPresetName (const juce::String& id)
{
    // Parses every file until an id matches; with duplicate ids the first in directory order wins.
    for (const auto& file : listPresetFiles())
        if (const auto root = readPreset (file))
            if (const auto* idElement = firstChild (*root, "id"); idElement != nullptr && idElement->getAllSubText().trim() == id)
                return file.getFileNameWithoutExtension();

    return {};
}

std::vector<std::vector<int>> getCustomHarmonyChords (const juce::String& id)
{
    const auto name = findHarmonyPresetName (id);

    if (name.isEmpty())
        return {};

    juce::String ignoredId;
    std::vector<std::vector<int>> chords;
    return loadHarmonyPreset (name, ignoredId, chords) ? chords : std::vector<std::vector<int>> {};
}

juce::uint32 getHarmonyPresetGeneration() noexcept
{
    return presetGeneration;
}

void noteHarmonyPresetsChanged (const juce::String& writtenId)
{
    ++presetGeneration;

    // A window may go (and take its watch with it) while an earlier one reacts.
    const auto snapshot = watches();
    // The snapshot is walked while each watch is looked up again in the live list, so one removed
    // by an earlier callback is skipped.
    for (auto* watch : snapshot)
        if (std::find (watches().begin(), watches().end(), watch) != watches().end() && watch->callback)
            watch->callback (writtenId);
}

HarmonyPresetWatch::HarmonyPresetWatch (std::function<void (const juce::String&)> onChange)
    : callback (std::move (onChange))
{
    watches().push_back (this);
}

HarmonyPresetWatch::~HarmonyPresetWatch()
{
    auto& list = watches();
    list.erase (std::remove (list.begin(), list.end(), this), list.end());
}
