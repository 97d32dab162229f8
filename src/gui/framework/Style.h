#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <memory>

// The process-wide style: the "Style" element of the embedded style document as a value tree
// and the colours of the colour scheme applied last. Components read metrics as properties of
// a section of `tree` and named colours through getColour or getStateColour.
// Message thread only; only the creation of the instance is guarded.
class Style
{
public:
    // The one live Style of the process, created empty on first use; it dies with its last holder.
    static std::shared_ptr<Style> getInstance();

    // Colour of a key of the "Colours" section; "$NAME" values resolve through the scheme
    // applied last in the process.
    juce::Colour getColour (const juce::Identifier& key) const;

    // Colour of a key of the "Colours" section; "$name" values resolve through the scheme
    // stored in the given instance ("colourScheme"), whatever scheme the process applied last.
    static juce::Colour getStateColour (const juce::AudioProcessorValueTreeState& state,
                                        const juce::String& key);

    // Applies a scheme of the document's "ColourSchemes" by its exact name; an unknown name
    // keeps the scheme applied before.
    void setColourScheme (const juce::String& schemeName);

    // Replaces schemeColours by the attributes of a scheme element, keyed in upper case.
    void loadColourScheme (const juce::ValueTree& scheme);

    // Invalid until an editor fills it; written only by the editor's constructor.
    juce::ValueTree tree;

    // Attributes of the scheme applied last, keys in upper case ("PRIMARY", "PLAYBUTTON", ...).
    juce::HashMap<juce::String, juce::String> schemeColours { 101 };
};
