#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <memory>

// The process-wide grid colours: the whole grid-colour document as a value tree (type
// "GridColours", six "Colour" children with "dark" and "bright"). Readers pick a colour by its
// position among the children. Message thread only; only the creation is guarded.
class GridColours
{
public:
    // The one live GridColours of the process, created empty on first use.
    static std::shared_ptr<GridColours> getInstance();

    // The "dark" or "bright" attribute (IDs::dark, IDs::bright) of the colour at a position;
    // transparent black for a position or document that is missing.
    juce::Colour getColour (int position, const juce::Identifier& shade) const;

    // Invalid until an editor fills it; written only by the editor's constructor.
    juce::ValueTree tree;
};
