/*
 * Writes and deletes harmony preset files in harmonyPresetFolder, first resolving every name
 * through resolvePresetFile and returning its Result when the name is refused. chooseId decides
 * whether a save keeps the open preset's id. createDocument builds the XML that
 * HarmonyPresetLibrary reads back. save and remove call noteHarmonyPresetsChanged after touching
 * the disk, so caches and watches look again.
 */
#include "HarmonyPresetWriter.h"

#include "HarmonyPresetLibrary.h"
#include "PresetFileAccess.h"
#include "SettingsFolder.h"

namespace
{
bool isWritableHarmony (const std::vector<std::vector<int>>& chords)
{
    // Same limits the reader applies, so nothing is written that loadHarmonyPreset would refuse.
    if ((int) chords.size() > maxHarmonyChords)
        return false;

    for (const auto& chord : chords)
    {
        if ((int) chord.size() > maxNotesPerChord)
            return false;

        for (const auto note : chord)
            if (note < 0 || note > 11)
                return false;
    }

    return true;
}
} // namespace

juce::String HarmonyPresetWriter::chooseId (const juce::String& openPresetId, const juce::String& openPresetName,
                                            const juce::String& saveName)
{
    // Saving under the open preset's name, ignoring surrounding spaces, keeps its id; another
    // name, or no open id, gets a fresh one.
    if (openPresetId.isNotEmpty() && saveName.trim() == openPresetName.trim())
        return openPresetId;

    // Two saves within one millisecond would otherwise share an id.
    for (auto stamp = juce::Time::currentTimeMillis();; ++stamp)
        if (const auto id = "custom_" + juce::String (stamp); findHarmonyPresetName (id).isEmpty())
            return id;
}

std::unique_ptr<juce::XmlElement> HarmonyPresetWriter::createDocument (const juce::String& name, const juce::String& id,
                                                                       const std::vector<std::vector<int>>& slots)
{
    auto root = std::make_unique<juce::XmlElement> ("HarmonyPreset");
    root->setAttribute ("version", "1");
    root->createNewChildElement ("id")->addTextElement (id);
    root->createNewChildElement ("name")->addTextElement (name.trim());

    auto* chords = root->createNewChildElement ("chords");
    int index = 0;

    // Slots are written last to first; for example, slots {{0,4,7},{5,9}} give chord 0 as "5,9"
    // and chord 1 as "0,4,7".
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
    {
        juce::StringArray notes;
        for (const auto note : *slot)
            notes.add (juce::String (note));

        auto* chord = chords->createNewChildElement ("chord");
        chord->setAttribute ("index", index++);
        // The comma-joined form is what readChords splits; an empty slot gives an empty chord
        // element.
        chord->addTextElement (notes.joinIntoString (","));
    }

    return root;
}

juce::Result HarmonyPresetWriter::save (const juce::String& name, const juce::String& id,
                                        const std::vector<std::vector<int>>& slots)
{
    juce::File file;

    if (auto named = resolvePresetFile (harmonyPresetFolder, name, harmonyPresetFileExtension, file); named.failed())
        return named;

    // Checked after the name, so a refused name reports its own error first.
    if (! isWritableHarmony (slots))
        return juce::Result::fail ("This harmony cannot be saved: its notes must lie within one octave.");

    if (harmonyPresetFolder.createDirectory().failed())
        return juce::Result::fail ("Could not create the folder " + harmonyPresetFolder.getFullPathName() + ".");

    // Even a failed write may have replaced the file; the readers' caches must look again.
    const auto written = writeFileAtomically (file, createDocument (name, id, slots)->toString());
    noteHarmonyPresetsChanged (id);
    return written;
}

juce::Result HarmonyPresetWriter::remove (const juce::String& name)
{
    juce::File file;

    if (auto named = resolvePresetFile (harmonyPresetFolder, name, harmonyPresetFileExtension, file); named.failed())
        return named;

    // Removing a preset that is not there succeeds and leaves the generation unchanged.
    if (! file.existsAsFile())
        return juce::Result::ok();

    const auto deleted = file.deleteFile();
    // The change is announced whether or not the delete worked.
    noteHarmonyPresetsChanged();
    return deleted ? juce::Result::ok() : juce::Result::fail ("Could not delete " + file.getFullPathName() + ".");
}

juce::Result HarmonyPresetWriter::checkName (const juce::String& name)
{
    juce::File file;
    return resolvePresetFile (harmonyPresetFolder, name, harmonyPresetFileExtension, file);
}

bool HarmonyPresetWriter::exists (const juce::String& name)
{
    juce::File file;
    return resolvePresetFile (harmonyPresetFolder, name, harmonyPresetFileExtension, file).wasOk()
           && file.existsAsFile();
}
