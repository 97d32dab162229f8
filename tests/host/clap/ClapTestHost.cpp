/*
 * Host-side helpers for driving the plug-in without a real host. pumpMainThreadOf plays the host's
 * main loop: it polls the file descriptors the plug-in registered, fires its timers and serves its
 * main-thread callback requests, and pumpMainThreadOfUntil repeats that until a condition holds.
 * InputEvents and OutputEvents wrap vectors as CLAP event lists. processOnce runs a single block
 * with them. TransportRun runs consecutive blocks with an optional transport and gathers every
 * output event at its absolute sample.
 */
#include "ClapTestHost.h"

#include <chrono>
#include <cmath>
#include <poll.h>

// Each pass waits up to 5 ms on the registered descriptors, fires every timer when at least 16 ms
// have passed, and then serves the pending callback requests, until the time runs out.
void pumpMainThreadOf (const clap_plugin* plugin, ClapHost& host, int milliseconds)
{
    auto* timerExt = static_cast<const clap_plugin_timer_support*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
    auto* fdExt = static_cast<const clap_plugin_posix_fd_support*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    const auto start = std::chrono::steady_clock::now();
    auto lastTimer = start;

    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds (milliseconds))
    {
        std::vector<pollfd> pfds;
        // Only the read flag is mapped to POLLIN, and any descriptor that reports an event is
        // handed to on_fd as readable.
        for (auto [fd, flags] : host.fds)
            pfds.push_back ({ fd, (short) ((flags & CLAP_POSIX_FD_READ) ? POLLIN : 0), 0 });
        // With no descriptors registered this only sleeps 5 ms, which still paces the loop.
        poll (pfds.data(), pfds.size(), 5);
        for (auto& p : pfds)
            if (p.revents != 0 && fdExt != nullptr)
                fdExt->on_fd (plugin, p.fd, CLAP_POSIX_FD_READ);

        const auto now = std::chrono::steady_clock::now();
        if (now - lastTimer >= std::chrono::milliseconds (16) && timerExt != nullptr)
        {
            lastTimer = now;
            // The ids are copied first so that on_timer may register or unregister timers without
            // disturbing the iteration over host.timers.
            std::vector<clap_id> ids;
            for (auto& [id, timer] : host.timers)
                ids.push_back (id);
            for (auto id : ids)
                timerExt->on_timer (plugin, id);
        }
        // One on_main_thread call per request counted; requests made during those calls are served
        // in the same pass.
        while (host.callbacksServed < host.callbackRequests.load())
        {
            ++host.callbacksServed;
            plugin->on_main_thread (plugin);
        }
    }
}

// Returns true at once when the condition already holds, without pumping; after the deadline the
// condition is checked one last time.
bool pumpMainThreadOfUntil (const clap_plugin* plugin, ClapHost& host, const std::function<bool()>& condition,
                            int timeoutMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMilliseconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        pumpMainThreadOf (plugin, host, 10);
    }
    return true;
}

InputEvents::InputEvents()
{
    // The callbacks reach the vector through ctx, so this object must stay at this address while
    // the plug-in holds the list.
    list.ctx = this;
    list.size = [] (const clap_input_events* l) { return (uint32_t) static_cast<InputEvents*> (l->ctx)->events.size(); };
    list.get = [] (const clap_input_events* l, uint32_t i) -> const clap_event_header* {
        auto& events = static_cast<InputEvents*> (l->ctx)->events;
        // An index past the end yields nullptr instead of reading out of range.
        return i < events.size() ? reinterpret_cast<const clap_event_header*> (events[i].get()) : nullptr;
    };
}

std::vector<OutputEvents::Event> processOnce (const clap_plugin* plugin, const InputEvents& in, uint32_t frames)
{
    // Zeroed stereo buffers of the requested length; the output has two channels, no latency and
    // no constant mask.
    std::vector<float> left (frames), right (frames);
    float* channels[2] { left.data(), right.data() };
    clap_audio_buffer output { channels, nullptr, 2, 0, 0 };
    OutputEvents out;
    const auto process = makeProcessCall (frames, output, in.get(), out.get());
    plugin->process (plugin, &process);
    return std::move (out.events);
}

OutputEvents::OutputEvents()
{
    list.ctx = this;
    list.try_push = [] (const clap_output_events* l, const clap_event_header* e) {
        auto& me = *static_cast<OutputEvents*> (l->ctx);
        // A filter that refuses an event makes try_push fail, as a full host queue would.
        if (me.accept && ! me.accept (*e))
            return false;
        Event copy;
        // Copies the header's size in bytes, so the stored event outlives the plug-in's buffer and
        // keeps the whole typed body.
        copy.bytes.assign (reinterpret_cast<const unsigned char*> (e), reinterpret_cast<const unsigned char*> (e) + e->size);
        me.events.push_back (std::move (copy));
        return true;
    };
}

clap_event_note makeNote (uint16_t type, uint32_t time, int16_t channel, int16_t key, double velocity)
{
    clap_event_note note {};
    note.header = { sizeof (clap_event_note), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
    // A note id of -1 leaves the note unidentified, so only port, channel and key address it.
    note.note_id = -1;
    note.port_index = 0;
    note.channel = channel;
    note.key = key;
    note.velocity = velocity;
    return note;
}

clap_event_midi makeMidi (uint32_t time, unsigned char status, unsigned char data1, unsigned char data2)
{
    clap_event_midi midi {};
    midi.header = { sizeof (clap_event_midi), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    midi.port_index = 0;
    midi.data[0] = status;
    midi.data[1] = data1;
    midi.data[2] = data2;
    return midi;
}

std::vector<TransportRun::TimedEvent> TransportRun::run (const clap_plugin& plugin, double seconds, int64_t startSample,
                                                         std::vector<float>* lastAudioBlock) const
{
    std::vector<TimedEvent> collected;
    std::vector<float> left (blockSize), right (blockSize);
    float* channels[2] { left.data(), right.data() };
    clap_audio_buffer output { channels, nullptr, 2, 0, 0 };
    InputEvents in;
    OutputEvents out;

    // Whole blocks only, rounded up: 1.0 s at 48000 Hz and 512 frames gives 93.75, so 94 blocks.
    const auto totalBlocks = (int64_t) std::ceil (seconds * sampleRate / blockSize);
    for (int64_t block = 0; block < totalBlocks; ++block)
    {
        const auto position = startSample + block * (int64_t) blockSize;
        const auto transport = makeTransportEvent (position, sampleRate, bpm, playing);

        // Prefilling with 0.5 shows up any sample the plug-in leaves untouched.
        std::fill (left.begin(), left.end(), 0.5f); // the plug-in must clear what it is given
        std::fill (right.begin(), right.end(), 0.5f);
        // Events are cleared each block, while collected keeps them across the whole run.
        out.events.clear();

        auto process = makeProcessCall (blockSize, output, in.get(), out.get());
        process.steady_time = position;
        // Without a transport the plug-in gets a null pointer, the case a host uses when it has no
        // timeline.
        process.transport = withTransport ? &transport : nullptr;
        plugin.process (&plugin, &process);

        for (auto& e : out.events)
            collected.push_back ({ position + e.header().time, e });
    }

    // Only the last block is returned, left channel first and then right, 2 × blockSize values.
    if (lastAudioBlock != nullptr)
    {
        *lastAudioBlock = left;
        lastAudioBlock->insert (lastAudioBlock->end(), right.begin(), right.end());
    }
    return collected;
}
