/*
 * Defines the fixed text lists and drawing colours declared in Constants.h.
 */
#include "Constants.h"

// Twelve entries; a black key carries both its sharp and flat name in one text.
const juce::StringArray noteNames { "C", "C#/Db", "D", "D#/Eb", "E", "F",
                                    "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B" };

// Ten entries, with "1" first.
const juce::StringArray tempoMultipliers { "1", "1/2", "1/3", "1/4", "2/3",
                                           "3/4", "4/3", "3/2", "2", "3" };

// Sixteen entries, in the order of harmonicTypeIds and of the records of harmonicTypes, so index
// 10 pairs "3 GENERATOR 1" with "generator_3_1".
const juce::StringArray harmonicTypeNames {
    "OVERTONE SERIES 1", "PENTATONIC 1a", "PENTATONIC 1b",       "PENTATONIC 1c",
    "PENTATONIC 1d",     "OVERTONE SERIES 2", "HEXATONIC 1",     "HEXATONIC 2",
    "HEXATONIC 3",       "HEPTATONIC OVERTONE", "3 GENERATOR 1", "3 GENERATOR 2",
    "3 GENERATOR 3",     "PENTATONIC 2a", "PENTATONIC 2b",       "HEPTATONIC"
};

const juce::StringArray harmonicTypeIds {
    "overtone_1",    "pentatonic_1a", "pentatonic_1b",       "pentatonic_1c",
    "pentatonic_1d", "overtone_2",    "hexatonic_1",         "hexatonic_2",
    "hexatonic_3",   "heptatonic_overtone", "generator_3_1", "generator_3_2",
    "generator_3_3", "pentatonic_2a", "pentatonic_2b",       "heptatonic"
};

// The same sixteen texts that key claveMap; the bracket tells apart two choices with one count, as
// "12 (4x3)" and "12 (3x4)".
const juce::StringArray divisionNames { "4",         "6",         "8",         "9",
                                        "12 (4x3)",  "12 (3x4)",  "16",        "18",
                                        "24 (8x3)",  "24 (6x4)",  "32",        "36 (12x3)",
                                        "36 (9x4)",  "48 (16x3)", "48 (12x4)", "64" };

// Each value is ARGB with FF in the alpha byte, so all six colours are fully opaque.
const juce::Colour settingsMenuBackgroundColour { 0xFF414652 };
const juce::Colour settingsMenuOutlineColour { 0xFF000000 };
const juce::Colour settingsMenuHighlightColour { 0xFF95979F };
const juce::Colour settingsMenuTextColour { 0xFFFFFFFF };
const juce::Colour disabledBpmTextColour { 0xFF757E8E };
const juce::Colour dividerLineColour { 0xFF232834 };
