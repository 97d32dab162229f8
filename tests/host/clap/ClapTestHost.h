#pragma once

#include "platform/clap/Clap.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A small CLAP host for tests: loads a module, offers the host extensions a real host offers
// and records what the plug-in asks of it. Everything runs on the calling thread.
class ClapTestHost
{
public:
    ClapTestHost();

    const clap_host* get() const { return &host; }

    std::vector<std::string> logMessages;
    std::map<clap_id, uint32_t> timers;        // id -> period
    std::map<int, clap_posix_fd_flags_t> fds;  // fd -> flags
    int flushRequests = 0;
    int dirtyMarks = 0;
    int callbackRequests = 0;
    int callbacksServed = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;

private:
    static ClapTestHost& self (const clap_host* h) { return *static_cast<ClapTestHost*> (h->host_data); }
    static const void* CLAP_ABI getExtension (const clap_host* h, const char* id);

    clap_host host {};
    clap_host_log log {};
    clap_host_params params {};
    clap_host_state state {};
    clap_host_latency latency {};
    clap_host_gui gui {};
    clap_host_timer_support timerSupport {};
    clap_host_posix_fd_support fdSupport {};
    clap_id nextTimerId = 1;
};

// The dlopened Corvalin.clap with its entry initialised.
class ClapModule
{
public:
#ifdef CORVALIN_CLAP_PATH
    ClapModule() : ClapModule (CORVALIN_CLAP_PATH) {}
#endif
    explicit ClapModule (const char* path);
    ~ClapModule();

    bool isLoaded() const { return factory != nullptr; }
    const std::string& getError() const { return error; }

    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;

private:
    void* handle = nullptr;
    std::string error;
};

// One created and initialised plug-in instance, destroyed with this object.
class ClapInstance
{
public:
    ClapInstance (const ClapModule& module, ClapTestHost& host, const char* id = "com.vexoaudio.corvalin");
    ~ClapInstance();

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return plugin != nullptr ? static_cast<const Extension*> (plugin->get_extension (plugin, id)) : nullptr;
    }

    bool activate (double sampleRate, uint32_t maxFrames);
    void pumpMainThread (int milliseconds) { pumpMainThreadOf (plugin, host, milliseconds); }

    // Timers, fds and main-thread callbacks, as a host's main loop would serve them.
    static void pumpMainThreadOf (const clap_plugin* plugin, ClapTestHost& host, int milliseconds);

    const clap_plugin* plugin = nullptr;
    ClapTestHost& host;

private:
    bool active = false;
};

// Events handed to the plug-in; kept sorted by time as hosts must.
class InputEvents
{
public:
    InputEvents();
    template <typename Event>
    void add (const Event& event)
    {
        auto copy = std::make_unique<unsigned char[]> (sizeof (Event));
        std::memcpy (copy.get(), &event, sizeof (Event));
        events.push_back (std::move (copy));
    }
    void clear() { events.clear(); }
    const clap_input_events* get() const { return &list; }

private:
    std::vector<std::unique_ptr<unsigned char[]>> events;
    clap_input_events list {};
};

// Events the plug-in pushes; a test may refuse some.
class OutputEvents
{
public:
    OutputEvents();
    const clap_output_events* get() const { return &list; }

    struct Event
    {
        std::vector<unsigned char> bytes;
        const clap_event_header& header() const { return *reinterpret_cast<const clap_event_header*> (bytes.data()); }
        template <typename T>
        const T& as() const { return *reinterpret_cast<const T*> (bytes.data()); }
    };
    std::vector<Event> events;
    std::function<bool (const clap_event_header&)> accept; // null accepts everything

private:
    clap_output_events list {};
};

clap_event_note makeNote (uint16_t type, uint32_t time, int16_t channel, int16_t key, double velocity);
clap_event_midi makeMidi (uint32_t time, unsigned char status, unsigned char data1, unsigned char data2);

// Memory streams that move at most chunk bytes per call, as some hosts do.
struct MemoryOStream
{
    explicit MemoryOStream (size_t chunk);
    std::vector<unsigned char> data;
    size_t chunk;
    int calls = 0;
    clap_ostream stream {};
};

struct MemoryIStream
{
    MemoryIStream (std::vector<unsigned char> bytes, size_t chunk);
    std::vector<unsigned char> data;
    size_t position = 0;
    size_t chunk;
    int calls = 0;
    clap_istream stream {};
};

// Drives process calls with a moving transport and collects what comes out.
struct TransportRun
{
    double sampleRate = 48000.0;
    uint32_t blockSize = 512;
    double bpm = 120.0;
    bool playing = true;
    bool withTransport = true;

    struct TimedEvent
    {
        int64_t sample;
        OutputEvents::Event event;
    };

    // Runs the given number of seconds; returns every output event with its absolute time.
    std::vector<TimedEvent> run (const clap_plugin& plugin, double seconds, int64_t startSample = 0,
                                 std::vector<float>* lastAudioBlock = nullptr) const;
};
