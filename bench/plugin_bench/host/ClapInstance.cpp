/*
 * Hosts a CLAP plug-in directly. A module is opened with dlopen, its entry initialised and its
 * factory checked, and instances of one path share it through a weak-pointer cache. Each instance
 * fills its own clap_host_t whose host_data points back at it, so the static host extension tables
 * reach per-instance timers, descriptors and the callback flag through from. prepare activates the
 * plug-in and starts processing. The message-thread methods queue parameter changes, copy state
 * through streams capped at 1000 bytes a call, and serve callbacks, due timers and readable
 * descriptors; process passes the queued changes with a 4/4 transport built from the sample
 * position.
 */
#include "ClapInstance.h"

#include <dlfcn.h>
#include <poll.h>

#include <cstring>

// One dlopen'ed module, initialised once and shared by every instance created from it.
class ClapInstance::Module
{
public:
    static std::shared_ptr<Module> open (const juce::String& path, juce::String& error)
    {
        auto module = std::shared_ptr<Module> (new Module());
        // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than during a
        // call. RTLD_LOCAL keeps the plug-in's symbols out of later lookups.
        module->handle = dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (module->handle == nullptr)
        {
            error = "cannot open " + path + ": " + dlerror();
            return nullptr;
        }
        module->entry = static_cast<const clap_plugin_entry_t*> (dlsym (module->handle, "clap_entry"));
        if (module->entry == nullptr || ! clap_version_is_compatible (module->entry->clap_version))
        {
            error = path + " has no usable clap_entry";
            return nullptr;
        }
        if (! module->entry->init (path.toRawUTF8()))
        {
            error = path + ": clap_entry.init failed";
            // Cleared so the destructor skips deinit for an entry whose init failed; the handle is
            // still closed when the module is dropped.
            module->entry = nullptr;
            return nullptr;
        }
        module->factory = static_cast<const clap_plugin_factory_t*> (module->entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
        if (module->factory == nullptr || module->factory->get_plugin_count (module->factory) < 1)
        {
            error = path + " offers no plug-in";
            // Returning null drops the only owner, so the destructor deinits the entry and closes
            // the library.
            return nullptr;
        }
        return module;
    }

    ~Module()
    {
        // deinit runs before dlclose, while the entry's code is still mapped.
        if (entry != nullptr)
            entry->deinit();
        if (handle != nullptr)
            dlclose (handle);
    }

    void* handle = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;
};

namespace
{
const clap_host_log_t hostLog {
    [] (const clap_host_t*, clap_log_severity severity, const char* message)
    {
        if (severity >= CLAP_LOG_WARNING)
            std::fprintf (stderr, "plug-in log: %s\n", message);
    }
};
// These host tables take the plug-in's notifications and ignore them.
const clap_host_params_t hostParams {
    [] (const clap_host_t*, clap_param_rescan_flags) {},
    [] (const clap_host_t*, clap_id, clap_param_clear_flags) {},
    [] (const clap_host_t*) {}
};
const clap_host_state_t hostState { [] (const clap_host_t*) {} };
const clap_host_latency_t hostLatency { [] (const clap_host_t*) {} };
// No audio-port rescan flag is reported as supported.
const clap_host_audio_ports_t hostAudioPorts {
    [] (const clap_host_t*, uint32_t) { return false; },
    [] (const clap_host_t*, uint32_t) {}
};
// Notes may come in the CLAP or the MIDI dialect.
const clap_host_note_ports_t hostNotePorts {
    [] (const clap_host_t*) -> uint32_t { return CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI; },
    [] (const clap_host_t*, uint32_t) {}
};
} // namespace

ClapInstance& ClapInstance::from (const clap_host_t* h)
{
    // The constructor sets host_data to the owning instance, so every host callback finds its
    // instance here.
    return *static_cast<ClapInstance*> (h->host_data);
}

const void* ClapInstance::getHostExtension (const clap_host_t*, const char* id)
{
    // Static tables are shared by all instances; the state they change is reached through from(h).
    static const clap_host_timer_support_t timerSupport {
        [] (const clap_host_t* h, uint32_t periodMs, clap_id* timerId)
        {
            auto& self = from (h);
            *timerId = self.nextTimerId++;
            self.timers.push_back ({ *timerId, juce::jmax (1u, periodMs),
                                     juce::Time::getMillisecondCounter() + periodMs });
            return true;
        },
        [] (const clap_host_t* h, clap_id timerId)
        {
            auto& timers = from (h).timers;
            const auto before = timers.size();
            timers.erase (std::remove_if (timers.begin(), timers.end(),
                                          [timerId] (const Timer& t) { return t.id == timerId; }),
                          timers.end());
            // True only if the id was registered.
            return timers.size() != before;
        }
    };
    static const clap_host_posix_fd_support_t fdSupport {
        [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t)
        {
            // Duplicates are kept as separate entries, and unregistering removes them all.
            from (h).fds.push_back (fd);
            return true;
        },
        [] (const clap_host_t*, int, clap_posix_fd_flags_t) { return true; },
        [] (const clap_host_t* h, int fd)
        {
            auto& fds = from (h).fds;
            fds.erase (std::remove (fds.begin(), fds.end(), fd), fds.end());
            return true;
        }
    };

    // Ids are matched as exact strings; any other extension is reported absent with null.
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
    if (is (CLAP_EXT_LOG)) return &hostLog;
    if (is (CLAP_EXT_PARAMS)) return &hostParams;
    if (is (CLAP_EXT_STATE)) return &hostState;
    if (is (CLAP_EXT_LATENCY)) return &hostLatency;
    if (is (CLAP_EXT_AUDIO_PORTS)) return &hostAudioPorts;
    if (is (CLAP_EXT_NOTE_PORTS)) return &hostNotePorts;
    if (is (CLAP_EXT_TIMER_SUPPORT)) return &timerSupport;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT)) return &fdSupport;
    return nullptr;
}

std::unique_ptr<HostedInstance> ClapInstance::load (const juce::String& modulePath, juce::String& error)
{
    // Every instance of one path shares its module, as hosts do.
    static std::map<juce::String, std::weak_ptr<Module>> modules;
    // Same sharing as in the other host: the cache holds weak pointers, so a module unloads once
    // its last instance is gone.
    auto module = modules[modulePath].lock();
    if (module == nullptr)
    {
        module = Module::open (modulePath, error);
        if (module == nullptr)
            return nullptr;
        modules[modulePath] = module;
    }

    auto instance = std::make_unique<ClapInstance> (module, error);
    if (! instance->isValid())
        return nullptr;
    return instance;
}

ClapInstance::ClapInstance (std::shared_ptr<Module> m, juce::String& error) : module (std::move (m))
{
    host.clap_version = CLAP_VERSION_INIT;
    host.host_data = this;
    host.name = "Corvalin plug-in bench";
    host.vendor = "Vexo Audio";
    host.url = "";
    host.version = "1.0";
    host.get_extension = &getHostExtension;
    host.request_restart = [] (const clap_host_t*) {};
    host.request_process = [] (const clap_host_t*) {};
    // A request only sets a flag, and on_main_thread runs at the next runMessageThreadDuties.
    host.request_callback = [] (const clap_host_t* h) { from (h).callbackRequested = true; };

    const auto* descriptor = module->factory->get_plugin_descriptor (module->factory, 0);
    plugin = module->factory->create_plugin (module->factory, &host, descriptor->id);
    // A plug-in that is created but fails init is destroyed, and the null plugin then makes load
    // return null.
    if (plugin == nullptr || ! plugin->init (plugin))
    {
        error = juce::String ("cannot create ") + descriptor->id;
        if (plugin != nullptr)
            plugin->destroy (plugin);
        plugin = nullptr;
    }

    // ctx points at this object, so the instance must not move once constructed.
    inEvents.ctx = this;
    inEvents.size = [] (const clap_input_events_t* list)
    {
        return (uint32_t) static_cast<ClapInstance*> (list->ctx)->blockParameters.size();
    };
    inEvents.get = [] (const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t*
    {
        auto& events = static_cast<ClapInstance*> (list->ctx)->blockParameters;
        return index < events.size() ? &events[index].header : nullptr;
    };
    outEvents.ctx = this;
    outEvents.try_push = [] (const clap_output_events_t* list, const clap_event_header_t* event)
    {
        if (event->space_id == CLAP_CORE_EVENT_SPACE_ID
            && (event->type == CLAP_EVENT_NOTE_ON || event->type == CLAP_EVENT_NOTE_OFF))
            ++static_cast<ClapInstance*> (list->ctx)->lastNoteEvents;
        return true;
    };
    // Reserved so queuing and copying up to 256 changes do not allocate.
    pendingParameters.reserve (256);
    blockParameters.reserve (256);
}

ClapInstance::~ClapInstance()
{
    if (plugin == nullptr)
        return;
    // Tear-down keeps CLAP's order: stop processing, then deactivate, then destroy.
    if (processing)
        plugin->stop_processing (plugin);
    if (active)
        plugin->deactivate (plugin);
    plugin->destroy (plugin);
}

bool ClapInstance::prepare (double sampleRate, int maxBlockSize)
{
    // Stopping and deactivating first lets a second prepare change the rate or block size.
    if (processing)
        plugin->stop_processing (plugin);
    if (active)
        plugin->deactivate (plugin);
    processing = false;

    // One buffer holds both channels: for 64 samples that is 128 floats, with the right channel at
    // offset 64.
    audio.assign ((size_t) maxBlockSize * 2, 0.0f);
    channels = { audio.data(), audio.data() + maxBlockSize };
    output = {};
    output.data32 = channels.data();
    output.channel_count = 2;

    // Activated for any block length from 1 to maxBlockSize frames.
    active = plugin->activate (plugin, sampleRate, 1, (uint32_t) maxBlockSize);
    // Hosts start processing on the audio thread; nothing runs concurrently here, so the
    // message thread may do it before the first block.
    processing = active && plugin->start_processing (plugin);
    return processing;
}

juce::MemoryBlock ClapInstance::getState()
{
    juce::MemoryBlock state;
    const auto* ext = pluginExtension<clap_plugin_state_t> (CLAP_EXT_STATE);
    if (ext == nullptr)
        return state;

    juce::MemoryOutputStream out (state, false);
    clap_ostream_t stream { &out,
                            [] (const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t
                            {
                                // Short writes, as hosts may do.
                                const auto chunk = juce::jmin<uint64_t> (size, 1000);
                                // Returning the clipped count tells the plug-in how much was
                                // taken, so it must call again for the rest.
                                static_cast<juce::MemoryOutputStream*> (s->ctx)->write (data, chunk);
                                return (int64_t) chunk;
                            } };
    if (! ext->save (plugin, &stream))
        return {};
    // Flushed so every written byte is in state before it is returned.
    out.flush();
    return state;
}

bool ClapInstance::setState (const juce::MemoryBlock& state)
{
    const auto* ext = pluginExtension<clap_plugin_state_t> (CLAP_EXT_STATE);
    if (ext == nullptr)
        return false;

    // Reads state's bytes without a copy, so state must outlive the load call.
    juce::MemoryInputStream in (state, false);
    clap_istream_t stream { &in,
                            [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
                            {
                                const auto chunk = (int) juce::jmin<uint64_t> (size, 1000);
                                // read returns the bytes actually read and 0 at the end, which the
                                // stream contract takes as end of stream.
                                return static_cast<juce::MemoryInputStream*> (s->ctx)->read (buffer, chunk);
                            } };
    return ext->load (plugin, &stream);
}

bool ClapInstance::setParameterText (const juce::String& parameterName, const juce::String& text)
{
    const auto* params = pluginExtension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    if (params == nullptr)
        return false;

    for (uint32_t i = 0; i < params->count (plugin); ++i)
    {
        clap_param_info_t info {};
        if (! params->get_info (plugin, i, &info) || parameterName != info.name)
            continue;

        double value = 0.0;
        if (! params->text_to_value (plugin, info.id, text.toRawUTF8(), &value))
            return false;

        clap_event_param_value_t event {};
        // Time 0 places the change at the block's first sample.
        event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        event.param_id = info.id;
        event.cookie = info.cookie;
        // The value -1 in note id, port, channel and key applies the change to the whole parameter
        // rather than to one note.
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value;
        pendingParameters.push_back (event);
        return true;
    }
    return false;
}

void ClapInstance::runMessageThreadDuties()
{
    if (callbackRequested)
    {
        callbackRequested = false;
        plugin->on_main_thread (plugin);
    }

    if (const auto* timerExt = pluginExtension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT))
    {
        const auto now = juce::Time::getMillisecondCounter();
        for (size_t i = 0; i < timers.size(); ++i)
        {
            // Compared as a signed difference so the wrapping counter still works: with now at 5
            // and nextDue at 4294967290 the difference is 11, so the timer is due.
            if ((int) (now - timers[i].nextDue) < 0)
                continue;
            // Counted from now, so a late pump fires each timer once rather than catching up.
            timers[i].nextDue = now + timers[i].periodMs;
            timerExt->on_timer (plugin, timers[i].id); // may unregister timers
        }
    }

    if (const auto* fdExt = pluginExtension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT))
    {
        // Iterates a copy, since on_fd may register or unregister descriptors.
        for (auto fd : std::vector<int> (fds))
        {
            pollfd p { fd, POLLIN, 0 };
            if (poll (&p, 1, 0) > 0 && (p.revents & POLLIN) != 0)
                fdExt->on_fd (plugin, fd, CLAP_POSIX_FD_READ);
        }
    }
}

void ClapInstance::process (int numSamples, const TransportState& transport)
{
    blockParameters.assign (pendingParameters.begin(), pendingParameters.end());
    pendingParameters.clear();
    lastNoteEvents = 0;

    // Derived from samples: 96000 samples at 48000 Hz is 2 s, which is 4 beats at 120 bpm.
    const auto seconds = (double) transport.samplePosition / transport.sampleRate;
    const auto beats = seconds * transport.bpm / 60.0;
    transportEvent = {};
    transportEvent.header = { sizeof (transportEvent), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    transportEvent.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE
                           | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_HAS_TIME_SIGNATURE
                           | (transport.playing ? CLAP_TRANSPORT_IS_PLAYING : 0u);
    // Both positions are fixed point, scaled by their CLAP factors and rounded.
    transportEvent.song_pos_beats = (clap_beattime) std::llround (beats * (double) CLAP_BEATTIME_FACTOR);
    transportEvent.song_pos_seconds = (clap_sectime) std::llround (seconds * (double) CLAP_SECTIME_FACTOR);
    transportEvent.tempo = transport.bpm;
    // At 4 beats, floor(4 / 4) * 4 puts the bar start at beat 4 and bar_number at 1, with bars
    // counted from 0 in a fixed 4/4.
    transportEvent.bar_start = (clap_beattime) std::llround (std::floor (beats / 4.0) * 4.0 * (double) CLAP_BEATTIME_FACTOR);
    transportEvent.bar_number = (int32_t) (beats / 4.0);
    transportEvent.tsig_num = 4;
    transportEvent.tsig_denom = 4;

    clap_process_t process {};
    process.steady_time = transport.samplePosition;
    process.frames_count = (uint32_t) numSamples;
    process.transport = &transportEvent;
    process.audio_outputs = &output;
    // One stereo output and no audio inputs.
    process.audio_outputs_count = 1;
    process.in_events = &inEvents;
    process.out_events = &outEvents;

    plugin->process (plugin, &process);
}
