#pragma once

#include "platform/clap/Clap.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The host side of the CLAP ABI: offers the host extensions a real host offers and records what
// the plug-in asks of it. Whoever owns it serves the timers, fds and callbacks from its main loop.
class ClapHost
{
public:
    explicit ClapHost (const char* name = "Corvalin test host");

    ClapHost (const ClapHost&) = delete;
    ClapHost& operator= (const ClapHost&) = delete;

    const clap_host* get() const { return &host; }

    struct Timer
    {
        uint32_t periodMs;
        std::chrono::steady_clock::time_point nextDue; // a period after registration; the server moves it on
    };

    // Null keeps every message in logMessages; otherwise the sink takes them (on any thread).
    std::function<void (clap_log_severity, const char*)> logSink;

    std::vector<std::string> logMessages;
    std::map<clap_id, Timer> timers;           // main thread
    std::map<int, clap_posix_fd_flags_t> fds;  // main thread: fd -> flags
    int flushRequests = 0;
    int dirtyMarks = 0;
    std::atomic<int> callbackRequests { 0 };   // any thread asks; the main thread serves
    int callbacksServed = 0;                   // main thread
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;

private:
    static ClapHost& self (const clap_host* h) { return *static_cast<ClapHost*> (h->host_data); }
    static const void* CLAP_ABI getExtension (const clap_host* h, const char* id);

    clap_host host {};
    clap_host_log log {};
    clap_host_params params {};
    clap_host_state state {};
    clap_host_latency latency {};
    clap_host_audio_ports audioPorts {};
    clap_host_note_ports notePorts {};
    clap_host_gui gui {};
    clap_host_timer_support timerSupport {};
    clap_host_posix_fd_support fdSupport {};
    clap_id nextTimerId = 1;
};
