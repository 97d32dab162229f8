#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The framing in which the plug-in state travels to the host: JUCE's binary XML form
// ("VC2!", 32-bit little-endian text length, single-line UTF-8 XML, a zero byte).

// Replaces the block's content with the framed document.
void writeStateBlob (const juce::ValueTree& document, juce::MemoryBlock& destination);

// The "GlobalState" document in the blob, or an invalid tree when the blob is too short, has
// another magic number, a length of 0 or beyond its end, no zero byte after the text, text that
// is not well-formed XML, or another root.
juce::ValueTree readStateBlob (const void* data, int sizeInBytes);
