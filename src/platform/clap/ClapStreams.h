#pragma once

#include <juce_core/juce_core.h>

#include "ClapCore.h"

// Whole-blob transfer over host streams, which may move any number of bytes per call.
struct ClapStreams
{
    // Largest state accepted from a host; anything longer is not a state of ours.
    static constexpr size_t maxStateSize = 64u << 20;

    // False when the stream reports an error or stops taking bytes.
    static bool writeAll (const clap_ostream& stream, const void* data, size_t size);

    // Reads to the end of the stream. False on a read error or an oversized stream.
    static bool readAll (const clap_istream& stream, juce::MemoryBlock& target);

    // True when the blob is a complete plug-in state in JUCE's XML framing (magic, length, text
    // of exactly that length that parses as XML). Catches empty and truncated blobs before the
    // processor sees them.
    static bool isCompleteXmlState (const juce::MemoryBlock& blob);
};
