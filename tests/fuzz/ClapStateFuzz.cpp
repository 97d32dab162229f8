// The state a CLAP host streams to the plug-in, handed over in small pieces as a host may do.
// The first byte picks the piece size (1 to 16 bytes) and whether the stream fails at its end;
// the rest is the stream. A load that succeeds must leave a state that saves and loads again.
#include "FuzzJuce.h"
#include "FuzzTarget.h"

#include "platform/clap/ClapPluginFactory.h"
#include "platform/clap/ClapStateExtensions.h"

#include <cstring>
#include <vector>

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size, position = 0, piece;
    bool failAtEnd;
};

int64_t CLAP_ABI readPiece (const clap_istream* stream, void* buffer, uint64_t size)
{
    auto& reader = *static_cast<Reader*> (stream->ctx);
    const auto left = reader.size - reader.position;
    if (left == 0)
        return reader.failAtEnd ? -1 : 0;
    const auto count = (size_t) std::min<uint64_t> ({ size, (uint64_t) reader.piece, (uint64_t) left });
    std::memcpy (buffer, reader.data + reader.position, count);
    reader.position += count;
    return (int64_t) count;
}

int64_t CLAP_ABI writeAll (const clap_ostream* stream, const void* buffer, uint64_t size)
{
    auto& bytes = *static_cast<std::vector<uint8_t>*> (stream->ctx);
    const auto* from = static_cast<const uint8_t*> (buffer);
    bytes.insert (bytes.end(), from, from + size);
    return (int64_t) size;
}

// The host keeps the plug-in's warnings to itself, as a host with a log does: written to the
// terminal they would cost more than most loads.
void CLAP_ABI ignoreLog (const clap_host*, clap_log_severity, const char*) {}
const clap_host_log hostLog { &ignoreLog };

const void* CLAP_ABI hostExtension (const clap_host*, const char* id)
{
    return std::strcmp (id, CLAP_EXT_LOG) == 0 ? &hostLog : nullptr;
}
void CLAP_ABI ignoreRequest (const clap_host*) {}

const clap_host host { CLAP_VERSION_INIT, nullptr, "fuzz", "", "", "1", &hostExtension, &ignoreRequest, &ignoreRequest, &ignoreRequest };

struct Instance
{
    Instance()
    {
        const auto& factory = ClapPluginFactory::factory;
        plugin = factory.create_plugin (&factory, &host, ClapPluginFactory::descriptor.id);
        FUZZ_CHECK (plugin != nullptr && plugin->init (plugin));
        state = static_cast<const clap_plugin_state*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
        FUZZ_CHECK (state != nullptr);
    }

    bool load (const uint8_t* data, size_t size, size_t piece, bool failAtEnd)
    {
        Reader reader { data, size, 0, piece, failAtEnd };
        const clap_istream stream { &reader, &readPiece };
        return state->load (plugin, &stream);
    }

    const clap_plugin* plugin = nullptr;
    const clap_plugin_state* state = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    ensureJuceIsRunning();
    static auto* instance = new Instance();

    const auto piece = (size_t) (data[0] & 0x0f) + 1;
    const bool failAtEnd = (data[0] & 0x80) != 0;
    const bool loaded = instance->load (data + 1, size - 1, piece, failAtEnd);
    FUZZ_CHECK (! (loaded && failAtEnd));

    if (loaded)
    {
        std::vector<uint8_t> saved;
        clap_ostream out { &saved, &writeAll };
        FUZZ_CHECK (instance->state->save (instance->plugin, &out));
        FUZZ_CHECK (instance->load (saved.data(), saved.size(), 4096, false));
    }
    return 0;
}
