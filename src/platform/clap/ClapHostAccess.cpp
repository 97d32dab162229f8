/*
 * Looks up the host's extension tables once and routes log messages and callback requests to the
 * host, with a fallback when the host offers nothing. queryExtensions needs host set first.
 * logMessage and requestCallback then read the pointers it stored, and each checks for null before
 * calling.
 */
#include "ClapHostAccess.h"

#include <cstdio>

namespace
{
// Returns null when the host or its get_extension is missing, so each pointer simply stays unset.
// The static_cast assumes the table the host returns for id has the Extension layout.
template <typename Extension>
const Extension* lookUp (const clap_host* host, const char* id)
{
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;
    return static_cast<const Extension*> (host->get_extension (host, id));
}
} // namespace

void ClapHostAccess::queryExtensions()
{
    log = lookUp<clap_host_log> (host, CLAP_EXT_LOG);
    params = lookUp<clap_host_params> (host, CLAP_EXT_PARAMS);
    state = lookUp<clap_host_state> (host, CLAP_EXT_STATE);
    latency = lookUp<clap_host_latency> (host, CLAP_EXT_LATENCY);
    gui = lookUp<clap_host_gui> (host, CLAP_EXT_GUI);
    timers = lookUp<clap_host_timer_support> (host, CLAP_EXT_TIMER_SUPPORT);
    fds = lookUp<clap_host_posix_fd_support> (host, CLAP_EXT_POSIX_FD_SUPPORT);

    // A host that hands out half-filled tables gets treated as not offering them.
    if (timers != nullptr && (timers->register_timer == nullptr || timers->unregister_timer == nullptr))
        timers = nullptr;
    // Only register_fd and unregister_fd are checked, so modify_fd may still be null in a table
    // that is kept.
    if (fds != nullptr && (fds->register_fd == nullptr || fds->unregister_fd == nullptr))
        fds = nullptr;
}

// Without a host log, only warnings and worse reach stderr. This relies on the severity enum
// rising with seriousness; lower severities are dropped.
void ClapHostAccess::logMessage (clap_log_severity severity, const char* message) const
{
    if (log != nullptr && log->log != nullptr)
        log->log (host, severity, message);
    else if (severity >= CLAP_LOG_WARNING)
        std::fprintf (stderr, "Corvalin: %s\n", message);
}

// This does nothing without a host. ClapParams::applyHostValue calls it so that changes raised off
// the main thread get announced later.
void ClapHostAccess::requestCallback() const
{
    if (host != nullptr && host->request_callback != nullptr)
        host->request_callback (host);
}
