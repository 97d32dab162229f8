/*
 * Sits between the plug-in's output events and the host's queue through a proxy whose try_push
 * forwards each event. A refused note-off is copied into a fixed array and pushed again first in
 * the next block; any other refused event is counted. beginBlock must run before anything is
 * pushed through the proxy, because push uses the host queue it stores.
 */
#include "ClapEventOutbox.h"

const clap_output_events* ClapEventOutbox::beginBlock (const clap_output_events* hostQueue) noexcept
{
    host = hostQueue;
    if (host == nullptr || host->try_push == nullptr)
        return nullptr;

    size_t kept = 0;
    for (size_t i = 0; i < numHeld; ++i)
    {
        auto event = held[i];
        // The time is reset to 0 because the old offset belonged to an earlier block; held events
        // are sent at the start of this one.
        event.header.time = 0;
        if (! host->try_push (host, &event.header))
            held[kept++] = held[i];
    }
    numHeld = kept;
    return &proxy;
}

bool ClapEventOutbox::tryPush (const clap_output_events* list, const clap_event_header* event)
{
    if (list == nullptr || event == nullptr)
        return false;
    return static_cast<ClapEventOutbox*> (list->ctx)->push (*event);
}

bool ClapEventOutbox::push (const clap_event_header& event) noexcept
{
    if (host->try_push (host, &event))
        return true;

    const auto isNoteOff = event.space_id == CLAP_CORE_EVENT_SPACE_ID && event.type == CLAP_EVENT_NOTE_OFF
                           && event.size >= sizeof (clap_event_note);
    if (isNoteOff)
        hold (reinterpret_cast<const clap_event_note&> (event));
    else
        countDropped();
    return false;
}

void ClapEventOutbox::hold (const clap_event_note& noteOff) noexcept
{
    if (numHeld < capacity)
        held[numHeld++] = noteOff;
    else
        countDropped();
}

void ClapEventOutbox::countDropped() noexcept
{
    // fetch_add returns the old value, so only the first drop of a new count raises the report
    // request.
    if (dropped.fetch_add (1) == 0)
        reportRequested = true;
}
