#pragma once

#include "engine/HostPosition.h"
#include "platform/clap/ClapEvents.h"

// The CLAP transport as the engine reads it: the fields of ClapPlayHead's PositionInfo that a
// block uses, straight from the transport. Audio thread.
HostPosition clapHostPosition (const clap_event_transport& transport, double sampleRate) noexcept;
