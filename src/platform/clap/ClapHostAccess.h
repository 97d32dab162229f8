#pragma once

#include "Clap.h"

// The host and the host extensions the wrapper uses, looked up once at init (main thread).
// Any of the extension pointers may be null: hosts offer what they offer.
struct ClapHostAccess
{
    const clap_host* host = nullptr;
    const clap_host_log* log = nullptr;
    const clap_host_params* params = nullptr;
    const clap_host_state* state = nullptr;
    const clap_host_latency* latency = nullptr;
    const clap_host_gui* gui = nullptr;
    const clap_host_timer_support* timers = nullptr;
    const clap_host_posix_fd_support* fds = nullptr;

    void queryExtensions();
    void logMessage (clap_log_severity severity, const char* message) const;
    void requestCallback() const;
};
