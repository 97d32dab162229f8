#pragma once

#include "ClapHostEvents.h"
#include "ClapInstance.h"
#include "ClapMemoryStreams.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// The module, the host and the instance come from the shared CLAP host library (with the plug-in
// bench); tests serve the host's timers, fds and main-thread callbacks for a while, as a host's
// main loop would.
void pumpMainThreadOf (const clap_plugin* plugin, ClapHost& host, int milliseconds);
inline void pumpMainThread (ClapInstance& instance, int milliseconds) { pumpMainThreadOf (instance.plugin, instance.host, milliseconds); }

// Serves the host's main loop until the condition holds or the time is up, on the wall clock;
// returns the condition's last value.
bool pumpMainThreadOfUntil (const clap_plugin* plugin, ClapHost& host, const std::function<bool()>& condition,
                            int timeoutMilliseconds = 5000);
inline bool pumpUntil (ClapInstance& instance, const std::function<bool()>& condition, int timeoutMilliseconds = 5000)
{
    return pumpMainThreadOfUntil (instance.plugin, instance.host, condition, timeoutMilliseconds);
}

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

// One process call of the given length with no transport; returns what the plug-in pushed.
std::vector<OutputEvents::Event> processOnce (const clap_plugin* plugin, const InputEvents& in, uint32_t frames = 256);

clap_event_note makeNote (uint16_t type, uint32_t time, int16_t channel, int16_t key, double velocity);
clap_event_midi makeMidi (uint32_t time, unsigned char status, unsigned char data1, unsigned char data2);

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
