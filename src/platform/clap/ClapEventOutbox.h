#pragma once

#include <array>
#include <atomic>
#include <utility>

#include "ClapEvents.h"

// Stands between the plug-in's output events and the host's queue. A note-off the host refuses
// is held and sent again at the start of the next process call, so no note is left hanging;
// anything else refused is counted. Audio thread only, apart from takeDroppedCount.
class ClapEventOutbox
{
public:
    // Sends what is held from earlier calls, then returns the queue to push this call's events to.
    const clap_output_events* beginBlock (const clap_output_events* hostQueue) noexcept;

    size_t heldCount() const noexcept { return numHeld; }
    uint32_t takeDroppedCount() noexcept { return dropped.exchange (0); }

    // Whether this call began a new count of refused events, so that the main thread should be
    // asked to report it: a host calls the plug-in's main-thread hook only when asked. Once per
    // count; the report's takeDroppedCount starts the next one.
    bool takeReportRequest() noexcept { return std::exchange (reportRequested, false); }

private:
    static bool CLAP_ABI tryPush (const clap_output_events* list, const clap_event_header* event);
    bool push (const clap_event_header& event) noexcept;
    void hold (const clap_event_note& noteOff) noexcept;
    void countDropped() noexcept;

    static constexpr size_t capacity = 512;

    clap_output_events proxy { this, &ClapEventOutbox::tryPush };
    const clap_output_events* host = nullptr;
    std::array<clap_event_note, capacity> held {};
    size_t numHeld = 0;
    std::atomic<uint32_t> dropped { 0 }; // audio thread adds, main thread takes
    bool reportRequested = false;        // audio thread
};
