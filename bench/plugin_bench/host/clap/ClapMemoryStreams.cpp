/*
 * Wraps byte vectors as CLAP streams whose callbacks reach their object through ctx and count each
 * call.
 */
#include "ClapMemoryStreams.h"

#include <algorithm>
#include <cstring>
#include <utility>

MemoryOStream::MemoryOStream (size_t c) : chunk (c)
{
    stream.ctx = this;
    stream.write = [] (const clap_ostream* s, const void* buffer, uint64_t size) -> int64_t {
        auto& me = *static_cast<MemoryOStream*> (s->ctx);
        ++me.calls;
        // Taking less than was asked is allowed, so the plug-in must loop on the returned count.
        const auto n = std::min<uint64_t> (size, me.chunk);
        auto* bytes = static_cast<const unsigned char*> (buffer);
        me.data.insert (me.data.end(), bytes, bytes + n);
        return (int64_t) n;
    };
}

MemoryIStream::MemoryIStream (std::vector<unsigned char> bytes, size_t c) : data (std::move (bytes)), chunk (c)
{
    stream.ctx = this;
    stream.read = [] (const clap_istream* s, void* buffer, uint64_t size) -> int64_t {
        auto& me = *static_cast<MemoryIStream*> (s->ctx);
        ++me.calls;
        // Bounded by the request, the chunk and what remains, so reads past the end return 0.
        const auto n = std::min<uint64_t> ({ size, me.chunk, (uint64_t) (me.data.size() - me.position) });
        std::memcpy (buffer, me.data.data() + me.position, n);
        me.position += n;
        return (int64_t) n;
    };
}
