#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <set>

// Spelling of pitch names to fit the scale they belong to (F# in D major, Gb in Db major).

// Seven-note interval sets above the root, in order of preference: major, acoustic, Dorian,
// Phrygian.
extern const std::array<std::array<int, 7>, 4> scaleShapes;

// [shape][root pitch class][degree]: the name of each degree of each shape on each root.
extern const std::array<std::array<std::array<juce::String, 7>, 12>, 4> noteSpellings;

// By pitch class; used when the pitch set fits no shape.
extern const std::array<juce::String, 12> defaultNoteNames;

// The name of pitch's pitch class within the scale that the pitch set (MIDI notes or pitch
// classes) forms, its root being the set's lowest element. A pitch outside the fitting shape
// gets its noteNames entry; a set that fits no shape, and an empty set, give
// defaultNoteNames. Pure and allocation-free: callable from paint and audio code.
juce::String getNoteName (const std::set<int>& pitchSet, int pitch);
