/*
 * Checks the factory presets built into the plugin and the user-preset store in userPresetFolder.
 * The factoryPresets table gives, per preset and in resource order, what the loaded shared state
 * must report. The first tests walk that table and also compare each built-in document with its
 * source file on disk. The user-preset tests save, list, load and delete through names.
 * getUserPresetFile maps each name to a file and refuses any name that would leave the folder.
 * Failed saves must keep the old file, and malformed files are refused whole.
 */
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"
#include "processor/SharedState.h"
#include "music/Constants.h"

#include <gtest/gtest.h>

#include <numeric>


namespace
{
// One row of expected results for a factory preset, as the shared state reports it once loaded.
struct FactoryPreset
{
    // Selector name; the source file is this name with spaces turned into underscores.
    const char* name;
    const char* harmonicTypeId;
    const char* divisions;
    const char* clave;
    const char* swing;
    int displacement;
    // Expected number of grid rows, which must equal getNumChords.
    int rows;
    // Expected cells per row, equal to the division count. For example, "48 (16x3)" gives 48
    // columns.
    int columns;
};

// Each clave must fill its cycle. For Hexatonic 2, "(3322222)x2" sums to 3+3+2+2+2+2+2 = 16, and
// 16 x 2 = 32, matching "32" divisions.
const FactoryPreset factoryPresets[] = {
    { "Heptatonic", "heptatonic", "48 (16x3)", "(2)x24", "111", 41, 6, 48 },
    { "Hexatonic 1", "hexatonic_1", "36 (12x3)", "(3)x12", "111", 0, 2, 36 },
    { "Hexatonic 2", "hexatonic_2", "32", "(3322222)x2", "1111", 0, 2, 32 },
    { "Overtone Series 1", "overtone_1", "12 (4x3)", "33222", "111", 0, 3, 12 },
    { "Overtone Series 2", "overtone_2", "24 (8x3)", "(2)x12", "111", 0, 2, 24 },
    { "Pentatonic 1b", "pentatonic_1b", "64", "(3322222)x4", "1111", 0, 3, 64 },
    { "Pentatonic 1c", "pentatonic_1c", "16", "3322222", "1111", 0, 3, 16 },
    { "Pentatonic 2a", "pentatonic_2a", "24 (8x3)", "(2)x12", "111", 0, 5, 24 },
    { "Pentatonic 2b", "pentatonic_2b", "36 (12x3)", "(2)x18", "111", 0, 5, 36 },
};

// A minimal GlobalState document with no version attribute. The tonic distinguishes one save from
// another.
juce::ValueTree userDocument (int tonic)
{
    juce::ValueTree document ("GlobalState");
    juce::ValueTree parameters ("Parameters");
    parameters.setProperty ("melodyOutput", true, nullptr);
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "corvalinDensity", nullptr);
    param.setProperty ("value", 33.0, nullptr);
    parameters.appendChild (param, nullptr);
    juce::ValueTree shared ("SharedState");
    shared.setProperty ("tonic", tonic, nullptr);
    shared.setProperty ("harmonicTypeId", "heptatonic", nullptr);
    document.appendChild (parameters, nullptr);
    document.appendChild (shared, nullptr);
    return document;
}
} // namespace

TEST (FactoryPresets, SelectorNamesInResourceOrder)
{
    juce::StringArray expected;
    for (const auto& p : factoryPresets)
        expected.add (p.name);
    EXPECT_EQ (getFactoryPresetNames(), expected);
}

TEST (FactoryPresets, EveryPresetLoadsCompleteAtVersion2)
{
    for (const auto& p : factoryPresets)
    {
        SCOPED_TRACE (p.name);
        const auto document = loadFactoryPreset (p.name);
        ASSERT_TRUE (document.hasType ("GlobalState"));
        // The source files carry version 1, yet the loaded document reports 2.
        EXPECT_EQ ((int) document["version"], 2);
        ASSERT_EQ (document.getNumChildren(), 2);

        const auto parameters = document.getChild (0);
        EXPECT_TRUE (parameters.hasType ("Parameters"));
        // Exactly three root properties, all "0".
        EXPECT_EQ (parameters.getNumProperties(), 3);
        EXPECT_EQ (parameters["melodyOutput"].toString(), "0");
        EXPECT_EQ (parameters["fixedEndingPosition"].toString(), "0");
        EXPECT_EQ (parameters["fixedBeginningPosition"].toString(), "0");

        // Pentatonic 1c alone lists 16 parameters: velocity bottom and top and rhythmic tension
        // are added to the common 13.
        const bool special = juce::String (p.name) == "Pentatonic 1c";
        EXPECT_EQ (parameters.getNumChildren(), special ? 16 : 13);
        // A missing PARAM gives an invalid tree, whose "value" reads as an empty string. The
        // checks below rely on this for the unlisted parameters.
        const auto value = [&parameters] (const char* id) { return parameters.getChildWithProperty ("id", id)["value"].toString(); };
        EXPECT_EQ (value ("melodyRangeBottom"), "55.0");
        EXPECT_EQ (value ("melodyRangeTop"), "79.0");
        EXPECT_EQ (value ("minPhraseSpacing"), special ? "15.0" : "6.0");
        EXPECT_EQ (value ("output"), "0.0");
        EXPECT_EQ (value ("phraseMode"), "0.0");
        EXPECT_EQ (value ("phraseNovelty"), "20.0");
        EXPECT_EQ (value ("syllableLength"), "50.0");
        EXPECT_EQ (value ("corvalinDensity"), special ? "46.0" : "20.0");
        EXPECT_EQ (value ("corvalinNovelty"), "0.0");
        EXPECT_EQ (value ("corvalinRangeBottom"), special ? "57.0" : "60.0");
        EXPECT_EQ (value ("corvalinRangeTop"), special ? "70.0" : "72.0");
        EXPECT_EQ (value ("wordsPerPhraseMax"), "3.0");
        EXPECT_EQ (value ("wordsPerPhraseMin"), "2.0");
        EXPECT_EQ (value ("velocityRangeBottom"), special ? "87.0" : "");
        EXPECT_EQ (value ("velocityRangeTop"), special ? "87.0" : "");
        EXPECT_EQ (value ("corvalinRhythmicTension"), special ? "0.0" : "");
        // No preset lists generate, so loading a preset leaves it as it was.
        EXPECT_FALSE (parameters.getChildWithProperty ("id", "generate").isValid());

        SharedState shared;
        shared.state = document.getChild (1);
        // Ten properties exactly; all but the five checked here are read through the getters.
        EXPECT_EQ (shared.state.getNumProperties(), 10);
        EXPECT_EQ (shared.state["bpm"].toString(), "120");
        EXPECT_EQ (shared.state["dawSync"].toString(), "1");
        EXPECT_EQ (shared.state["tonic"].toString(), "0");
        EXPECT_EQ (shared.state["preset"].toString(), p.name);
        EXPECT_EQ (shared.getHarmonicTypeId(), p.harmonicTypeId);
        EXPECT_EQ (shared.getDivisions(), p.divisions);
        EXPECT_EQ (shared.getClave(), p.clave);
        EXPECT_EQ (shared.getSwing(), p.swing);
        EXPECT_EQ (shared.getRhythmicDisplacement(), p.displacement);
        EXPECT_TRUE (shared.isComplete());

        // The grid fits the harmony and the cycle, and the clave fills the cycle.
        const auto cells = shared.getCellStates();
        EXPECT_EQ ((int) cells.size(), p.rows);
        EXPECT_EQ (shared.getNumChords(), p.rows);
        for (const auto& row : cells)
            EXPECT_EQ ((int) row.size(), p.columns);
        const auto groups = shared.getClaveGroups();
        // The clave groups must add up to the division count, for example 16 + 16 = 32 for
        // Hexatonic 2.
        EXPECT_EQ (std::accumulate (groups.begin(), groups.end(), 0), shared.getNumDivisions());
        EXPECT_TRUE (divisionNames.contains (shared.getDivisions()));
    }
}

TEST (FactoryPresets, FilesAreInTheWritersOwnFormatAndEmbeddedUnchanged)
{
    // Reads the preset sources from the source tree, so the test needs that tree present at run
    // time.
    const juce::File folder (juce::String (CORVALIN_SOURCE_DIR) + "/resources/presets");

    for (const auto& p : factoryPresets)
    {
        SCOPED_TRACE (p.name);
        // For example, "Overtone Series 1" maps to Overtone_Series_1.xml.
        const auto file = folder.getChildFile (juce::String (p.name).replaceCharacter (' ', '_') + ".xml");
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        const auto text = bytes.toString();
        const auto* begin = static_cast<const unsigned char*> (bytes.getData());
        EXPECT_TRUE (std::all_of (begin, begin + bytes.getSize(), [] (unsigned char c) { return c < 0x80; })) << "pure ASCII";

        // Writing the parsed file again gives the same bytes.
        const auto xml = juce::parseXML (text);
        // Re-serialising with JUCE's default format must give the file text byte for byte, so the
        // files use the writer's own layout.
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->toString(), text);

        auto embedded = loadFactoryPreset (p.name);
        // Setting the version back to "1" is the only change needed for the built-in document to
        // match the file.
        embedded.setProperty ("version", "1", nullptr);
        EXPECT_TRUE (embedded.isEquivalentTo (juce::ValueTree::fromXml (*xml)));
    }
}

TEST (FactoryPresets, NameMatching)
{
    // A trailing " *" or trailing spaces still match. Case changes, doubled inner spaces, an empty
    // name and unknown names do not.
    EXPECT_TRUE (loadFactoryPreset ("Overtone Series 1 *").isValid());
    EXPECT_TRUE (loadFactoryPreset ("Overtone Series 1   ").isValid());
    EXPECT_FALSE (loadFactoryPreset ("overtone series 1").isValid());
    EXPECT_FALSE (loadFactoryPreset ("Overtone  Series 1").isValid());
    EXPECT_FALSE (loadFactoryPreset ("").isValid());
    EXPECT_FALSE (loadFactoryPreset ("Blues").isValid());

    const auto defaults = loadDefaultPreset();
    ASSERT_TRUE (defaults.isValid());
    EXPECT_EQ (defaults.getChildWithName ("SharedState")["preset"].toString(), "Overtone Series 1");
}

TEST (UserPresets, SaveListLoadAndReplace)
{
    // The folder starts empty, so no user presets exist yet.
    EXPECT_TRUE (getUserPresetNames().isEmpty());

    ASSERT_TRUE (saveUserPreset ("Blues", userDocument (2)).wasOk());
    // A second save under the same name overwrites the first: one entry is listed, and tonic 5
    // loads back.
    ASSERT_TRUE (saveUserPreset ("Blues", userDocument (5)).wasOk());
    EXPECT_EQ (getUserPresetNames(), juce::StringArray ({ "Blues" }));

    const auto text = userPresetFolder.getChildFile ("Blues.xml").loadFileAsString();
    // Saved files start with an XML declaration, CRLF line ends and one blank line.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<GlobalState>\r\n"));

    const auto loaded = loadUserPreset ("Blues");
    ASSERT_TRUE (loaded.isValid());
    // Loading reports version 2 although userDocument sets none.
    EXPECT_EQ ((int) loaded["version"], 2);
    EXPECT_EQ ((int) loaded.getChildWithName ("SharedState")["tonic"], 5);
    EXPECT_TRUE (loadUserPreset ("Blues *").isValid());

    // Nothing but the preset itself is left in the folder.
    EXPECT_EQ (userPresetFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Harmony presets, folders and other extensions are not user presets.
    ASSERT_TRUE (harmonyPresetFolder.createDirectory().wasOk());
    // The harmony subfolder, an upper-case ".XML" extension and a folder named dir.xml must all
    // stay out of the listing.
    ASSERT_TRUE (harmonyPresetFolder.getChildFile ("Chords.xml").replaceWithText ("<HarmonyPreset/>"));
    ASSERT_TRUE (userPresetFolder.getChildFile ("Loud.XML").replaceWithText ("<GlobalState/>"));
    ASSERT_TRUE (userPresetFolder.getChildFile ("dir.xml").createDirectory().wasOk());
    EXPECT_EQ (getUserPresetNames(), juce::StringArray ({ "Blues" }));

    // The factory presets win over a user preset of the same name.
    ASSERT_TRUE (saveUserPreset ("Heptatonic", userDocument (9)).wasOk());
    // The user file named Heptatonic is listed next to Blues, giving a count of 2.
    EXPECT_EQ (getUserPresetNames().size(), 2);

    ASSERT_TRUE (deleteUserPreset ("Blues").wasOk());
    EXPECT_FALSE (userPresetFolder.getChildFile ("Blues.xml").exists());
    // Deleting a preset that is already gone still succeeds.
    EXPECT_TRUE (deleteUserPreset ("Blues").wasOk()); // already gone: no error
}

TEST (UserPresets, PathSafety)
{
    // A null expectedFile means the name must be refused.
    struct Case { const char* name; const char* expectedFile; };
    const Case cases[] = {
        { " Blues ", "Blues.xml" },
        { "Blues", "Blues.xml" },
        { "Blues v2.1", "Blues v2.1.xml" },
        { "Señor ♫", "Señor ♫.xml" },
        { "../x", nullptr },
        { "/tmp/x", nullptr },
        { "~/x", nullptr },
        { "a/b", nullptr },
        { "a\\b", nullptr },
        { "..", nullptr },
        { ".hidden", nullptr },
        { "~x", nullptr },
        { "", nullptr },
        { "   ", nullptr },
        { "tab\there", nullptr },
        { "line\nbreak", nullptr },
    };

    for (const auto& c : cases)
    {
        juce::File file;
        // The names hold UTF-8 bytes, as in "Señor ♫", so they are read as UTF-8.
        const auto result = getUserPresetFile (juce::CharPointer_UTF8 (c.name), file);

        if (c.expectedFile != nullptr)
        {
            ASSERT_TRUE (result.wasOk()) << c.name;
            EXPECT_EQ (file, userPresetFolder.getChildFile (juce::CharPointer_UTF8 (c.expectedFile))) << c.name;
            // Accepted names must land directly in the folder; surrounding spaces are trimmed, as
            // " Blues " shows.
            EXPECT_EQ (file.getParentDirectory(), userPresetFolder) << c.name;
        }
        else
        {
            EXPECT_TRUE (result.failed()) << c.name;
            EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << c.name;
            // A refused name must fail at every entry point, not only at name-to-file mapping.
            EXPECT_TRUE (saveUserPreset (juce::CharPointer_UTF8 (c.name), userDocument (1)).failed()) << c.name;
            EXPECT_FALSE (loadUserPreset (juce::CharPointer_UTF8 (c.name)).isValid()) << c.name;
            EXPECT_TRUE (deleteUserPreset (juce::CharPointer_UTF8 (c.name)).failed()) << c.name;
        }
    }

    juce::File ignored;
    // A 300-character name is refused.
    EXPECT_TRUE (getUserPresetFile (juce::String::repeatedString ("a", 300), ignored).failed());

    // Nothing was written outside the folder.
    EXPECT_FALSE (userPresetFolder.getParentDirectory().getChildFile ("x.xml").exists());
    // "a/b" must not have created a subfolder "a".
    EXPECT_FALSE (userPresetFolder.getChildFile ("a").exists());
}

TEST (UserPresets, FailedSaveIsReportedAndKeepsTheOldFile)
{
    ASSERT_TRUE (saveUserPreset ("Keep", userDocument (2)).wasOk());
    const auto original = userPresetFolder.getChildFile ("Keep.xml").loadFileAsString();

    // Tests run as root, whom permissions do not stop: the folder is moved aside and a plain
    // file takes its place while the save is tried.
    const auto aside = userPresetFolder.getSiblingFile ("aside");
    // The folder is restored before the checks so an assertion failure does not leave it
    // displaced.
    ASSERT_TRUE (userPresetFolder.moveFileTo (aside));
    ASSERT_TRUE (userPresetFolder.replaceWithText ("in the way"));
    const auto result = saveUserPreset ("Keep", userDocument (7));
    ASSERT_TRUE (userPresetFolder.deleteFile());
    ASSERT_TRUE (aside.moveFileTo (userPresetFolder));

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (userPresetFolder.getChildFile ("Keep.xml").loadFileAsString(), original);
    // Only Keep.xml may remain among the visible entries; hidden files are not counted.
    EXPECT_EQ (userPresetFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
}

TEST (UserPresets, FolderThatCannotBeCreatedFailsTheSave)
{
    // A plain file where the settings folder should be.
    ASSERT_TRUE (userPresetFolder.getParentDirectory().createDirectory().wasOk());
    // A plain file stands where the preset folder should be, so the folder cannot be created.
    ASSERT_TRUE (userPresetFolder.replaceWithText ("in the way"));
    EXPECT_TRUE (saveUserPreset ("Blues", userDocument (1)).failed());
    // Listing reports no presets rather than failing.
    EXPECT_TRUE (getUserPresetNames().isEmpty());
    EXPECT_TRUE (saveUserPreset ("Blues", juce::ValueTree ("SharedState")).failed());
}

TEST (UserPresets, MalformedFilesAreRefusedWhole)
{
    ASSERT_TRUE (userPresetFolder.createDirectory().wasOk());
    const auto write = [] (const char* name, const juce::String& text)
    { ASSERT_TRUE (userPresetFolder.getChildFile (juce::String (name) + ".xml").replaceWithText (text)); };

    write ("Empty", "");
    write ("Garbage", "\x01\x02 not xml at all");
    write ("Cut", "<GlobalState><Parameters>");
    write ("WrongRoot", "<SharedState tonic=\"3\"/>");
    write ("Doctype", "<!DOCTYPE GlobalState SYSTEM \"/etc/passwd\"><GlobalState/>");

    for (auto name : { "Empty", "Garbage", "Cut", "WrongRoot", "Doctype", "Missing" })
        EXPECT_FALSE (loadUserPreset (name).isValid()) << name;

    // Too large to be a preset: refused before it is read.
    juce::String huge ("<GlobalState note=\"");
    // 2 * 1024 * 1024 gives 2,097,152 characters in one attribute value.
    huge << juce::String::repeatedString ("x", 2 * 1024 * 1024) << "\"/>";
    write ("Huge", huge);
    EXPECT_FALSE (loadUserPreset ("Huge").isValid());
}
