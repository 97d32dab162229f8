#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// Every name under which the plug-in stores or looks up value-tree data. The texts are
// persisted in host projects, user presets and the factory presets: never change one.
// Created at library load; read-only from any thread afterwards.
namespace IDs
{
#define CORVALIN_ID(name) inline const juce::Identifier name { #name }

// Tree and element types
CORVALIN_ID (TemporaryState);
CORVALIN_ID (SharedState);
CORVALIN_ID (GlobalState);
CORVALIN_ID (FrozenState);
CORVALIN_ID (FrozenMelody);
CORVALIN_ID (FrozenCorvalinNotes);
CORVALIN_ID (CorvalinNote);
CORVALIN_ID (MelodyWord);
CORVALIN_ID (MelodyNote);

// Style document sections
CORVALIN_ID (Style);
CORVALIN_ID (MainComponent);
CORVALIN_ID (Controls);
CORVALIN_ID (GridComponent);
CORVALIN_ID (GridToolbar);
CORVALIN_ID (GridContainer);
CORVALIN_ID (KeyboardRangeComponent);
CORVALIN_ID (Dialog);
CORVALIN_ID (SettingsDialog);
CORVALIN_ID (HarmonyEditorDialog);
CORVALIN_ID (LookAndFeel);
CORVALIN_ID (Colours);

// Attributes of the grid-colour document
CORVALIN_ID (dark);
CORVALIN_ID (bright);

// Properties of the "SharedState" tree
CORVALIN_ID (cellStates);
CORVALIN_ID (rhythmicDisplacement);
CORVALIN_ID (harmonicType);
CORVALIN_ID (harmonicTypeId);
CORVALIN_ID (divisions);
CORVALIN_ID (clave);
CORVALIN_ID (swing);
CORVALIN_ID (shaker);
CORVALIN_ID (dawSync);
CORVALIN_ID (dawBpm);
CORVALIN_ID (tempoMultiplier);
CORVALIN_ID (preset);
CORVALIN_ID (userPreset);
CORVALIN_ID (rootNote);
CORVALIN_ID (tuningEnabled);
CORVALIN_ID (tuningPreset);
CORVALIN_ID (lastUsed3Swing);
CORVALIN_ID (lastUsed4Swing);
CORVALIN_ID (tonic);
CORVALIN_ID (bpm);
CORVALIN_ID (dirty);
CORVALIN_ID (lastModified);

// Host parameter ids, in declaration order
CORVALIN_ID (instanceMute);
CORVALIN_ID (corvalinNovelty);
CORVALIN_ID (corvalinRhythmicTension);
CORVALIN_ID (corvalinDensity);
CORVALIN_ID (corvalinRangeBottom);
CORVALIN_ID (corvalinRangeTop);
CORVALIN_ID (velocityRangeBottom);
CORVALIN_ID (velocityRangeTop);
CORVALIN_ID (melodyRangeBottom);
CORVALIN_ID (melodyRangeTop);
CORVALIN_ID (phraseNovelty);
CORVALIN_ID (syllableLength);
CORVALIN_ID (wordsPerPhraseMin);
CORVALIN_ID (wordsPerPhraseMax);
CORVALIN_ID (minPhraseSpacing);
CORVALIN_ID (output);
CORVALIN_ID (phraseMode);
CORVALIN_ID (generate);

// Per-instance properties kept on the parameter tree
CORVALIN_ID (fixedEndingPosition);
CORVALIN_ID (fixedBeginningPosition);
CORVALIN_ID (pitchSlidersVisibility);
CORVALIN_ID (melodyOutput);
CORVALIN_ID (pluginScaleFactor);
CORVALIN_ID (pitchBendRange);
CORVALIN_ID (mpePitchBendRange);
CORVALIN_ID (mpeEnabled);
CORVALIN_ID (mpeUpperZone);
CORVALIN_ID (mpeMemberChannels);
CORVALIN_ID (accentPattern);
CORVALIN_ID (tiePattern);
CORVALIN_ID (mutedColumns);
CORVALIN_ID (midiInputSetsTonic);
CORVALIN_ID (colourScheme);

// Attribute of the "GlobalState" element
CORVALIN_ID (instanceSyncEnabled);

// Properties of the "TemporaryState" tree
CORVALIN_ID (hoveredRow);
CORVALIN_ID (phraseBeginningAdjustmentActive);
CORVALIN_ID (phraseEndingAdjustmentActive);

#undef CORVALIN_ID
} // namespace IDs
