#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The two documents compiled into the plug-in, freshly parsed on every call. Both are
// embedded, so parsing cannot meet a missing file.

// The style document: root "Properties" with the children "Style" and "Metadata".
juce::ValueTree parseStyleDocument();

// The grid-colour document: root "GridColours" with six "Colour" children.
juce::ValueTree parseGridColoursDocument();
