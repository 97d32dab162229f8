#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// Fixed vocabularies offered by the selectors and stored as text in the shared state.
// Created at library load; read-only from any thread afterwards.

// Index = pitch class (0 = C).
extern const juce::StringArray noteNames;

// Allowed values of "tempoMultiplier", in the order the selector offers them; default "1".
extern const juce::StringArray tempoMultipliers;

// Parallel lists: entry k of each belongs to harmonic type k.
extern const juce::StringArray harmonicTypeNames;
extern const juce::StringArray harmonicTypeIds;

// Allowed values of "divisions". The number before the first blank is the division count.
extern const juce::StringArray divisionNames;

// Colours used directly by drawing code; everything else comes from the style document.
extern const juce::Colour settingsMenuBackgroundColour;
extern const juce::Colour settingsMenuOutlineColour;
extern const juce::Colour settingsMenuHighlightColour;
extern const juce::Colour settingsMenuTextColour;
extern const juce::Colour disabledBpmTextColour;
extern const juce::Colour dividerLineColour;
