/*
 * Fills the CLAP host structure and every host extension table with callbacks that record what the
 * plug-in asks for instead of acting on it. Each callback is a captureless lambda that recovers
 * the ClapHost through host_data, which is why the object must stay at one address and cannot be
 * copied. getExtension hands out pointers into the same object, so they stay valid as long as it
 * lives.
 */
#include "ClapHost.h"

#include <cstring>

ClapHost::ClapHost (const char* name)
{
    host.clap_version = CLAP_VERSION_INIT;
    host.host_data = this;
    host.name = name;
    host.vendor = "Vexo Audio";
    host.url = "";
    host.version = "1.0";
    host.get_extension = &getExtension;
    host.request_restart = [] (const clap_host*) {};
    host.request_process = [] (const clap_host*) {};
    // May come from any thread, so it only bumps the atomic counter; serving the request is the
    // owner's work.
    host.request_callback = [] (const clap_host* h) { ++self (h).callbackRequests; };

    log.log = [] (const clap_host* h, clap_log_severity severity, const char* msg) {
        auto& me = self (h);
        if (me.logSink)
            me.logSink (severity, msg);
        else
            me.logMessages.emplace_back (msg);
    };
    params.rescan = [] (const clap_host*, clap_param_rescan_flags) {};
    params.clear = [] (const clap_host*, clap_id, clap_param_clear_flags) {};
    params.request_flush = [] (const clap_host* h) { ++self (h).flushRequests; };
    state.mark_dirty = [] (const clap_host* h) { ++self (h).dirtyMarks; };
    latency.changed = [] (const clap_host*) {};
    audioPorts.is_rescan_flag_supported = [] (const clap_host*, uint32_t) { return false; };
    audioPorts.rescan = [] (const clap_host*, uint32_t) {};
    notePorts.supported_dialects = [] (const clap_host*) -> uint32_t { return CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI; };
    notePorts.rescan = [] (const clap_host*, uint32_t) {};
    gui.resize_hints_changed = [] (const clap_host*) {};
    // Every resize request is recorded and accepted.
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
        // Ids count up from 1 and are never reused; with a period of 10 ms the first due time is
        // 10 ms after registration.
        me.timers[*id] = { period, std::chrono::steady_clock::now() + std::chrono::milliseconds (period) };
        return true;
    };
    timerSupport.unregister_timer = [] (const clap_host* h, clap_id id) { return self (h).timers.erase (id) == 1; };
    fdSupport.register_fd = [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags) {
        // Registering an fd that is already present fails and keeps its old flags, since emplace
        // does not overwrite.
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

// Matches ids by exact string comparison; any extension not listed gets null, which tells the
// plug-in the host lacks it.
const void* CLAP_ABI ClapHost::getExtension (const clap_host* h, const char* id)
{
    auto& me = self (h);
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
    if (is (CLAP_EXT_LOG)) return &me.log;
    if (is (CLAP_EXT_PARAMS)) return &me.params;
    if (is (CLAP_EXT_STATE)) return &me.state;
    if (is (CLAP_EXT_LATENCY)) return &me.latency;
    if (is (CLAP_EXT_AUDIO_PORTS)) return &me.audioPorts;
    if (is (CLAP_EXT_NOTE_PORTS)) return &me.notePorts;
    if (is (CLAP_EXT_GUI)) return &me.gui;
    if (is (CLAP_EXT_TIMER_SUPPORT)) return &me.timerSupport;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT)) return &me.fdSupport;
    return nullptr;
}
