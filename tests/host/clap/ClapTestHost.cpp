#include "ClapTestHost.h"

#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <poll.h>

ClapTestHost::ClapTestHost()
{
    host.clap_version = CLAP_VERSION_INIT;
    host.host_data = this;
    host.name = "Corvalin test host";
    host.vendor = "Vexo Audio";
    host.url = "";
    host.version = "1.0";
    host.get_extension = &getExtension;
    host.request_restart = [] (const clap_host*) {};
    host.request_process = [] (const clap_host*) {};
    host.request_callback = [] (const clap_host* h) { ++self (h).callbackRequests; };

    log.log = [] (const clap_host* h, clap_log_severity, const char* msg) { self (h).logMessages.emplace_back (msg); };
    params.rescan = [] (const clap_host*, clap_param_rescan_flags) {};
    params.clear = [] (const clap_host*, clap_id, clap_param_clear_flags) {};
    params.request_flush = [] (const clap_host* h) { ++self (h).flushRequests; };
    state.mark_dirty = [] (const clap_host* h) { ++self (h).dirtyMarks; };
    latency.changed = [] (const clap_host*) {};
    gui.resize_hints_changed = [] (const clap_host*) {};
    gui.request_resize = [] (const clap_host* h, uint32_t w, uint32_t hh) {
        self (h).resizeRequests.emplace_back (w, hh);
        return true;
    };
    gui.request_show = [] (const clap_host*) { return false; };
    gui.request_hide = [] (const clap_host*) { return false; };
    gui.closed = [] (const clap_host*, bool) {};
    timerSupport.register_timer = [] (const clap_host* h, uint32_t period, clap_id* id) {
        auto& me = self (h);
        *id = me.nextTimerId++;
        me.timers[*id] = period;
        return true;
    };
    timerSupport.unregister_timer = [] (const clap_host* h, clap_id id) { return self (h).timers.erase (id) == 1; };
    fdSupport.register_fd = [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags) {
        return self (h).fds.emplace (fd, flags).second;
    };
    fdSupport.modify_fd = [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags) {
        auto& fds = self (h).fds;
        if (fds.count (fd) == 0)
            return false;
        fds[fd] = flags;
        return true;
    };
    fdSupport.unregister_fd = [] (const clap_host* h, int fd) { return self (h).fds.erase (fd) == 1; };
}

const void* CLAP_ABI ClapTestHost::getExtension (const clap_host* h, const char* id)
{
    auto& me = self (h);
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
    if (is (CLAP_EXT_LOG)) return &me.log;
    if (is (CLAP_EXT_PARAMS)) return &me.params;
    if (is (CLAP_EXT_STATE)) return &me.state;
    if (is (CLAP_EXT_LATENCY)) return &me.latency;
    if (is (CLAP_EXT_GUI)) return &me.gui;
    if (is (CLAP_EXT_TIMER_SUPPORT)) return &me.timerSupport;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT)) return &me.fdSupport;
    return nullptr;
}

ClapModule::ClapModule (const char* path)
{
    handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = dlerror();
        return;
    }
    entry = static_cast<const clap_plugin_entry*> (dlsym (handle, "clap_entry"));
    if (entry == nullptr || ! entry->init (path))
    {
        error = "no usable clap_entry";
        entry = nullptr;
        return;
    }
    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        error = "no plug-in factory";
}

ClapModule::~ClapModule()
{
    if (entry != nullptr)
        entry->deinit();
    // Like most hosts, keep the code mapped: JUCE leaves process-wide objects behind.
}

ClapInstance::ClapInstance (const ClapModule& module, ClapTestHost& h, const char* id) : host (h)
{
    if (! module.isLoaded())
        return;
    plugin = module.factory->create_plugin (module.factory, host.get(), id);
    if (plugin != nullptr && ! plugin->init (plugin))
    {
        plugin->destroy (plugin);
        plugin = nullptr;
    }
}

ClapInstance::~ClapInstance()
{
    if (plugin == nullptr)
        return;
    if (active)
    {
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
    }
    plugin->destroy (plugin);
}

bool ClapInstance::activate (double sampleRate, uint32_t maxFrames)
{
    active = plugin->activate (plugin, sampleRate, 1, maxFrames) && plugin->start_processing (plugin);
    return active;
}

void ClapInstance::pumpMainThreadOf (const clap_plugin* plugin, ClapTestHost& host, int milliseconds)
{
    auto* timerExt = static_cast<const clap_plugin_timer_support*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
    auto* fdExt = static_cast<const clap_plugin_posix_fd_support*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    const auto start = std::chrono::steady_clock::now();
    auto lastTimer = start;

    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds (milliseconds))
    {
        std::vector<pollfd> pfds;
        for (auto [fd, flags] : host.fds)
            pfds.push_back ({ fd, (short) ((flags & CLAP_POSIX_FD_READ) ? POLLIN : 0), 0 });
        poll (pfds.data(), pfds.size(), 5);
        for (auto& p : pfds)
            if (p.revents != 0 && fdExt != nullptr)
                fdExt->on_fd (plugin, p.fd, CLAP_POSIX_FD_READ);

        const auto now = std::chrono::steady_clock::now();
        if (now - lastTimer >= std::chrono::milliseconds (16) && timerExt != nullptr)
        {
            lastTimer = now;
            for (auto [id, period] : std::map<clap_id, uint32_t> (host.timers))
                timerExt->on_timer (plugin, id);
        }
        while (host.callbacksServed < host.callbackRequests)
        {
            ++host.callbacksServed;
            plugin->on_main_thread (plugin);
        }
    }
}

InputEvents::InputEvents()
{
    list.ctx = this;
    list.size = [] (const clap_input_events* l) { return (uint32_t) static_cast<InputEvents*> (l->ctx)->events.size(); };
    list.get = [] (const clap_input_events* l, uint32_t i) -> const clap_event_header* {
        auto& events = static_cast<InputEvents*> (l->ctx)->events;
        return i < events.size() ? reinterpret_cast<const clap_event_header*> (events[i].get()) : nullptr;
    };
}

OutputEvents::OutputEvents()
{
    list.ctx = this;
    list.try_push = [] (const clap_output_events* l, const clap_event_header* e) {
        auto& me = *static_cast<OutputEvents*> (l->ctx);
        if (me.accept && ! me.accept (*e))
            return false;
        Event copy;
        copy.bytes.assign (reinterpret_cast<const unsigned char*> (e), reinterpret_cast<const unsigned char*> (e) + e->size);
        me.events.push_back (std::move (copy));
        return true;
    };
}

clap_event_note makeNote (uint16_t type, uint32_t time, int16_t channel, int16_t key, double velocity)
{
    clap_event_note note {};
    note.header = { sizeof (clap_event_note), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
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

MemoryOStream::MemoryOStream (size_t c) : chunk (c)
{
    stream.ctx = this;
    stream.write = [] (const clap_ostream* s, const void* buffer, uint64_t size) -> int64_t {
        auto& me = *static_cast<MemoryOStream*> (s->ctx);
        ++me.calls;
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
        const auto n = std::min<uint64_t> ({ size, me.chunk, (uint64_t) (me.data.size() - me.position) });
        std::memcpy (buffer, me.data.data() + me.position, n);
        me.position += n;
        return (int64_t) n;
    };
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

    const auto totalBlocks = (int64_t) std::ceil (seconds * sampleRate / blockSize);
    for (int64_t block = 0; block < totalBlocks; ++block)
    {
        const auto position = startSample + block * (int64_t) blockSize;
        const auto secondsNow = (double) position / sampleRate;
        const auto beatsNow = secondsNow * bpm / 60.0;

        clap_event_transport transport {};
        transport.header = { sizeof (clap_event_transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
        transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                          | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (playing ? CLAP_TRANSPORT_IS_PLAYING : 0u);
        transport.song_pos_beats = (clap_beattime) std::llround (beatsNow * (double) CLAP_BEATTIME_FACTOR);
        transport.song_pos_seconds = (clap_sectime) std::llround (secondsNow * (double) CLAP_SECTIME_FACTOR);
        transport.tempo = bpm;
        transport.bar_start = (clap_beattime) (std::floor (beatsNow / 4.0) * 4.0 * (double) CLAP_BEATTIME_FACTOR);
        transport.bar_number = (int32_t) std::floor (beatsNow / 4.0);
        transport.tsig_num = 4;
        transport.tsig_denom = 4;

        std::fill (left.begin(), left.end(), 0.5f); // the plug-in must clear what it is given
        std::fill (right.begin(), right.end(), 0.5f);
        out.events.clear();

        clap_process process {};
        process.steady_time = position;
        process.frames_count = blockSize;
        process.transport = withTransport ? &transport : nullptr;
        process.audio_outputs = &output;
        process.audio_outputs_count = 1;
        process.in_events = in.get();
        process.out_events = out.get();
        plugin.process (&plugin, &process);

        for (auto& e : out.events)
            collected.push_back ({ position + e.header().time, e });
    }

    if (lastAudioBlock != nullptr)
    {
        *lastAudioBlock = left;
        lastAudioBlock->insert (lastAudioBlock->end(), right.begin(), right.end());
    }
    return collected;
}
