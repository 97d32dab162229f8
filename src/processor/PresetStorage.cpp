/*
 * Lists, loads, saves and deletes presets. Factory presets come from compiled-in resources whose
 * names encode the preset name; user presets are files in userPresetFolder. Every load goes
 * through the untrusted XML parsers and prepareLoadedDocument, and an empty ValueTree means the
 * preset was not found or was refused. User preset names pass resolvePresetFile before any path is
 * built from them.
 */
#include "PresetStorage.h"

#include "FactoryPresetData.h"
#include "PresetFileAccess.h"
#include "SettingsFolder.h"
#include "StateValidation.h"
#include "music/Identifiers.h"

namespace
{
// Resource names use "_" for spaces and end in "_xml": "Overtone Series 1" is looked up as
// "Overtone_Series_1_xml". An underscore in a preset name therefore lists as a space.
const juce::String resourceSuffix { "_xml" };

// The preset selector appends " *" while the setting differs from the loaded preset.
juce::String withoutDirtyMark (const juce::String& presetName)
{
    auto name = presetName.trimEnd();
    // "Warm *  " becomes "Warm"; a name that really ends in " *" loses that ending too.
    return name.endsWith (" *") ? name.dropLastCharacters (2) : name;
}

juce::ValueTree toCheckedDocument (const juce::XmlElement* xml)
{
    if (xml == nullptr)
        return {};

    return prepareLoadedDocument (juce::ValueTree::fromXml (*xml));
}
} // namespace

juce::StringArray getFactoryPresetNames()
{
    juce::StringArray names;

    for (int i = 0; i < FactoryPresetData::namedResourceListSize; ++i)
    {
        const juce::String resource (FactoryPresetData::namedResourceList[i]);

        if (resource.endsWith (resourceSuffix))
            names.add (resource.dropLastCharacters (resourceSuffix.length()).replaceCharacter ('_', ' '));
    }

    return names;
}

juce::ValueTree loadFactoryPreset (const juce::String& presetName)
{
    const auto resourceName = withoutDirtyMark (presetName).replace (" ", "_") + resourceSuffix;

    for (int i = 0; i < FactoryPresetData::namedResourceListSize; ++i)
    {
        if (resourceName != FactoryPresetData::namedResourceList[i])
            continue;

        int size = 0;
        const auto* data = FactoryPresetData::getNamedResource (FactoryPresetData::namedResourceList[i], size);

        // A matching resource with no data ends the search with an empty tree instead of looking
        // further.
        if (data == nullptr || size <= 0)
            return {};

        const auto xml = parseUntrustedXml (juce::String::fromUTF8 (data, size));
        return toCheckedDocument (xml.get());
    }

    return {};
}

juce::ValueTree loadDefaultPreset()
{
    return loadFactoryPreset ("Overtone Series 1");
}

juce::Result getUserPresetFile (const juce::String& presetName, juce::File& fileOut)
{
    return resolvePresetFile (userPresetFolder, presetName, presetFileExtension, fileOut);
}

juce::StringArray getUserPresetNames()
{
    juce::StringArray names;

    if (! userPresetFolder.isDirectory())
        return names;

    const auto files = userPresetFolder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                        "*." + presetFileExtension);

    for (const auto& file : files)
    {
        const auto name = file.getFileNameWithoutExtension();
        juce::File resolved;

        // Keeps only files whose name maps back to the same file, so every listed name can be
        // loaded. A file named " a" plus the extension is skipped, because trimming resolves it to
        // a different file.
        if (getUserPresetFile (name, resolved).wasOk() && resolved == file)
            names.add (name);
    }

    return names;
}

juce::ValueTree loadUserPreset (const juce::String& presetName)
{
    juce::File file;

    // Only loading strips the dirty mark; save and delete take the name as given.
    if (getUserPresetFile (withoutDirtyMark (presetName), file).failed())
        return {};

    const auto xml = readXmlFile (file);
    return toCheckedDocument (xml.get());
}

juce::Result saveUserPreset (const juce::String& presetName, const juce::ValueTree& document)
{
    juce::File file;

    if (auto named = getUserPresetFile (presetName, file); named.failed())
        return named;

    // An invalid or empty tree has no type, so it fails here too.
    if (! document.hasType (IDs::GlobalState))
        return juce::Result::fail ("There is no preset to save.");

    if (auto created = userPresetFolder.createDirectory(); created.failed())
        return juce::Result::fail ("Could not create the preset folder " + userPresetFolder.getFullPathName() + ".");

    const auto xml = document.createXml();

    if (xml == nullptr)
        return juce::Result::fail ("There is no preset to save.");

    return writeFileAtomically (file, xml->toString());
}

juce::Result deleteUserPreset (const juce::String& presetName)
{
    juce::File file;

    if (auto named = getUserPresetFile (presetName, file); named.failed())
        return named;

    // A missing file counts as deleted; a folder of that name fails existsAsFile and reports an
    // error.
    if (! file.exists())
        return juce::Result::ok();

    if (! file.existsAsFile() || ! file.deleteFile())
        return juce::Result::fail ("Could not delete " + file.getFullPathName() + ".");

    return juce::Result::ok();
}
