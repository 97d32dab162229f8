/*
 * Pins the exact texts of the state identifiers and the order of the constant lists and colours.
 * The identifier texts are the property and tree names written to saved state, so a change here
 * would stop older saved data from loading. Order matters for the lists because other code reads
 * them by index; the harmonic type names, for example, run parallel to the ids.
 */
#include "music/Constants.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

// The texts are persisted in host projects and presets: a renamed identifier loses user data.
TEST (Identifiers, PersistedTexts)
{
    // Each pair gives an identifier and the text it must hold; the groups cover tree types, then
    // settings, then the melody and note generation controls, then layout and MPE settings, then
    // the sync and hover flags.
    const std::pair<juce::Identifier, const char*> cases[] = {
        { IDs::TemporaryState, "TemporaryState" }, { IDs::SharedState, "SharedState" },
        { IDs::GlobalState, "GlobalState" }, { IDs::FrozenState, "FrozenState" },
        { IDs::FrozenMelody, "FrozenMelody" }, { IDs::FrozenCorvalinNotes, "FrozenCorvalinNotes" },
        { IDs::CorvalinNote, "CorvalinNote" }, { IDs::MelodyWord, "MelodyWord" },
        { IDs::MelodyNote, "MelodyNote" },

        { IDs::Style, "Style" }, { IDs::MainComponent, "MainComponent" }, { IDs::Controls, "Controls" },
        { IDs::GridComponent, "GridComponent" }, { IDs::GridToolbar, "GridToolbar" },
        { IDs::GridContainer, "GridContainer" }, { IDs::KeyboardRangeComponent, "KeyboardRangeComponent" },
        { IDs::Dialog, "Dialog" }, { IDs::SettingsDialog, "SettingsDialog" },
        { IDs::HarmonyEditorDialog, "HarmonyEditorDialog" }, { IDs::LookAndFeel, "LookAndFeel" },
        { IDs::Colours, "Colours" }, { IDs::dark, "dark" }, { IDs::bright, "bright" },

        { IDs::cellStates, "cellStates" }, { IDs::rhythmicDisplacement, "rhythmicDisplacement" },
        { IDs::harmonicType, "harmonicType" }, { IDs::harmonicTypeId, "harmonicTypeId" },
        { IDs::divisions, "divisions" }, { IDs::clave, "clave" }, { IDs::swing, "swing" },
        { IDs::shaker, "shaker" }, { IDs::dawSync, "dawSync" }, { IDs::dawBpm, "dawBpm" },
        { IDs::tempoMultiplier, "tempoMultiplier" }, { IDs::preset, "preset" }, { IDs::rootNote, "rootNote" },
        { IDs::tuningEnabled, "tuningEnabled" }, { IDs::tuningPreset, "tuningPreset" },
        { IDs::lastUsed3Swing, "lastUsed3Swing" }, { IDs::lastUsed4Swing, "lastUsed4Swing" },
        { IDs::tonic, "tonic" }, { IDs::bpm, "bpm" }, { IDs::dirty, "dirty" },
        { IDs::lastModified, "lastModified" },

        { IDs::instanceMute, "instanceMute" }, { IDs::corvalinNovelty, "corvalinNovelty" },
        { IDs::corvalinRhythmicTension, "corvalinRhythmicTension" }, { IDs::corvalinDensity, "corvalinDensity" },
        { IDs::corvalinRangeBottom, "corvalinRangeBottom" }, { IDs::corvalinRangeTop, "corvalinRangeTop" },
        { IDs::velocityRangeBottom, "velocityRangeBottom" }, { IDs::velocityRangeTop, "velocityRangeTop" },
        { IDs::melodyRangeBottom, "melodyRangeBottom" }, { IDs::melodyRangeTop, "melodyRangeTop" },
        { IDs::phraseNovelty, "phraseNovelty" }, { IDs::syllableLength, "syllableLength" },
        { IDs::wordsPerPhraseMin, "wordsPerPhraseMin" }, { IDs::wordsPerPhraseMax, "wordsPerPhraseMax" },
        { IDs::minPhraseSpacing, "minPhraseSpacing" }, { IDs::output, "output" },
        { IDs::phraseMode, "phraseMode" }, { IDs::generate, "generate" },

        { IDs::fixedEndingPosition, "fixedEndingPosition" }, { IDs::fixedBeginningPosition, "fixedBeginningPosition" },
        { IDs::pitchSlidersVisibility, "pitchSlidersVisibility" }, { IDs::melodyOutput, "melodyOutput" },
        { IDs::pluginScaleFactor, "pluginScaleFactor" }, { IDs::pitchBendRange, "pitchBendRange" },
        { IDs::mpePitchBendRange, "mpePitchBendRange" }, { IDs::mpeEnabled, "mpeEnabled" },
        { IDs::mpeUpperZone, "mpeUpperZone" }, { IDs::mpeMemberChannels, "mpeMemberChannels" },
        { IDs::accentPattern, "accentPattern" }, { IDs::tiePattern, "tiePattern" },
        { IDs::midiInputSetsTonic, "midiInputSetsTonic" }, { IDs::colourScheme, "colourScheme" },

        { IDs::instanceSyncEnabled, "instanceSyncEnabled" }, { IDs::hoveredRow, "hoveredRow" },
        { IDs::phraseBeginningAdjustmentActive, "phraseBeginningAdjustmentActive" },
        { IDs::phraseEndingAdjustmentActive, "phraseEndingAdjustmentActive" },
    };

    // Both the stored text and equality with a freshly built identifier are checked, so a spelling
    // change fails either way.
    for (const auto& [id, text] : cases)
    {
        EXPECT_EQ (id.toString(), juce::String (text));
        EXPECT_EQ (id, juce::Identifier (text)) << text;
    }
}

TEST (Identifiers, ValueTreeLookupIsCaseSensitive)
{
    // Setting "TuningPreset" beside tuningPreset creates a second property, because the names
    // differ in case.
    juce::ValueTree state (IDs::SharedState);
    state.setProperty (IDs::tuningPreset, "Harmonic", nullptr);
    state.setProperty ("TuningPreset", "Mavila", nullptr);

    // Round-trips through XML as saved state would, so both the tree type and the properties must
    // survive serialisation.
    const auto restored = juce::ValueTree::fromXml (state.toXmlString());
    EXPECT_TRUE (restored.hasType (IDs::SharedState));
    EXPECT_EQ (restored[IDs::tuningPreset].toString(), "Harmonic");
    // A lower-case spelling finds nothing, so names must match exactly when reading saved state.
    EXPECT_FALSE (restored.hasProperty (juce::Identifier ("tuningpreset")));
}

TEST (Constants, ListsInOrder)
{
    // Twelve names, one per pitch class from C, with both spellings where a sharp or flat is
    // needed.
    EXPECT_EQ (noteNames, juce::StringArray ({ "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab",
                                               "A", "A#/Bb", "B" }));
    // The multipliers are kept as fraction texts in menu order.
    EXPECT_EQ (tempoMultipliers, juce::StringArray ({ "1", "1/2", "1/3", "1/4", "2/3", "3/4", "4/3", "3/2", "2", "3" }));
    // The same 16 texts key the clave map, so changing one here breaks the lookup of saved
    // divisions.
    EXPECT_EQ (divisionNames, juce::StringArray ({ "4", "6", "8", "9", "12 (4x3)", "12 (3x4)", "16", "18",
                                                   "24 (8x3)", "24 (6x4)", "32", "36 (12x3)", "36 (9x4)",
                                                   "48 (16x3)", "48 (12x4)", "64" }));
    EXPECT_EQ (harmonicTypeNames,
               juce::StringArray ({ "OVERTONE SERIES 1", "PENTATONIC 1a", "PENTATONIC 1b", "PENTATONIC 1c",
                                    "PENTATONIC 1d", "OVERTONE SERIES 2", "HEXATONIC 1", "HEXATONIC 2",
                                    "HEXATONIC 3", "HEPTATONIC OVERTONE", "3 GENERATOR 1", "3 GENERATOR 2",
                                    "3 GENERATOR 3", "PENTATONIC 2a", "PENTATONIC 2b", "HEPTATONIC" }));
}

TEST (Constants, Colours)
{
    // Each colour is pinned as its full ARGB value, including opaque alpha.
    EXPECT_EQ (settingsMenuBackgroundColour.getARGB(), 0xFF414652u);
    EXPECT_EQ (settingsMenuOutlineColour.getARGB(), 0xFF000000u);
    EXPECT_EQ (settingsMenuHighlightColour.getARGB(), 0xFF95979Fu);
    EXPECT_EQ (settingsMenuTextColour.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (disabledBpmTextColour.getARGB(), 0xFF757E8Eu);
    EXPECT_EQ (dividerLineColour.getARGB(), 0xFF232834u);
}
