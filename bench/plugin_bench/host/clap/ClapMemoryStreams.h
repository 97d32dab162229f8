#pragma once

#include "platform/clap/Clap.h"

#include <cstddef>
#include <vector>

// Memory streams that move at most chunk bytes per call, as some hosts do.
struct MemoryOStream
{
    explicit MemoryOStream (size_t chunk);
    MemoryOStream (const MemoryOStream&) = delete;

    std::vector<unsigned char> data;
    size_t chunk;
    int calls = 0;
    clap_ostream stream {};
};

struct MemoryIStream
{
    MemoryIStream (std::vector<unsigned char> bytes, size_t chunk);
    MemoryIStream (const MemoryIStream&) = delete;

    std::vector<unsigned char> data;
    size_t position = 0;
    size_t chunk;
    int calls = 0;
    clap_istream stream {};
};
