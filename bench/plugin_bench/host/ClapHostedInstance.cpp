/*
 * Hosts a CLAP plug-in through shared helper types. load reuses a module already loaded for the
 * same path, and the constructor creates the module's first plug-in and wires event lists that
 * call back into this object. The message-thread methods queue parameter changes, move state
 * through short-chunked streams, and serve the plug-in's callbacks, timers and file descriptors.
 * process hands the queued changes to the plug-in as that block's input events and counts the note
 * events it outputs. prepare has to run first, since it sizes the output buffers and activates the
 * plug-in.
 */
#include "ClapHostedInstance.h"

#include "clap/ClapHostEvents.h"
#include "clap/ClapMemoryStreams.h"

#include <poll.h>

#include <cstdio>

namespace
{
// Streams pass at most this many bytes per call, so the plug-in's save and load must loop over
// partial writes and reads.
constexpr size_t streamChunk = 1000; // short reads and writes, as hosts may do
} // namespace

std::unique_ptr<HostedInstance> ClapHostedInstance::load (const juce::String& modulePath, juce::String& error)
{
    // Every instance of one path shares its module, as hosts do.
    static std::map<juce::String, std::weak_ptr<ClapModule>> modules;
    // A weak pointer keeps no module alive. lock gives null once every instance using the module
    // is gone; the module has then been unloaded and is loaded afresh here.
    auto module = modules[modulePath].lock();
    if (module == nullptr)
    {
        module = std::make_shared<ClapModule> (modulePath.toStdString(), ClapModule::Unload::onDestruction);
        if (! module->isLoaded())
        {
            error = module->getError();
            return nullptr;
        }
        modules[modulePath] = module;
    }

    auto instance = std::make_unique<ClapHostedInstance> (module, error);
    if (! instance->isValid())
        return nullptr;
    return instance;
}

namespace
{
const char* firstPluginId (const ClapModule& module)
{
    // Only descriptor 0 is used, so a module offering several plug-ins is hosted by its first.
    return module.factory->get_plugin_descriptor (module.factory, 0)->id;
}
} // namespace

ClapHostedInstance::ClapHostedInstance (std::shared_ptr<ClapModule> m, juce::String& error)
    : module (std::move (m)), instance (*module, host, firstPluginId (*module)), plugin (instance.plugin)
{
    host.logSink = [] (clap_log_severity severity, const char* message)
    {
        if (severity >= CLAP_LOG_WARNING)
            std::fprintf (stderr, "plug-in log: %s\n", message);
    };
    // A null plugin leaves isValid false, and load then returns null with this error.
    if (plugin == nullptr)
        error = juce::String ("cannot create ") + firstPluginId (*module);

    // Both event lists carry this object as ctx, so it must stay at one address for its whole
    // life; load keeps it on the heap.
    inEvents.ctx = this;
    inEvents.size = [] (const clap_input_events_t* list)
    {
        return (uint32_t) static_cast<ClapHostedInstance*> (list->ctx)->blockParameters.size();
    };
    inEvents.get = [] (const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t*
    {
        auto& events = static_cast<ClapHostedInstance*> (list->ctx)->blockParameters;
        // An out-of-range index gives null rather than a read past the vector.
        return index < events.size() ? &events[index].header : nullptr;
    };
    outEvents.ctx = this;
    outEvents.try_push = [] (const clap_output_events_t* list, const clap_event_header_t* event)
    {
        if (event->space_id == CLAP_CORE_EVENT_SPACE_ID
            && (event->type == CLAP_EVENT_NOTE_ON || event->type == CLAP_EVENT_NOTE_OFF))
            ++static_cast<ClapHostedInstance*> (list->ctx)->lastNoteEvents;
        // Every event is accepted, but only note on and note off are counted.
        return true;
    };
    // With this capacity, queuing up to 256 changes and copying them in process do not allocate.
    pendingParameters.reserve (256);
    blockParameters.reserve (256);
}

bool ClapHostedInstance::prepare (double sampleRate, int maxBlockSize)
{
    // Deactivating first lets prepare run again with a new rate or block size.
    instance.deactivate();

    audio.assign ((size_t) maxBlockSize * 2, 0.0f);
    // Both channels share one buffer: with 64 samples that is 128 floats, and the right channel
    // starts at offset 64. No audio inputs are given.
    channels = { audio.data(), audio.data() + maxBlockSize };
    output = {};
    output.data32 = channels.data();
    output.channel_count = 2;

    return instance.activate (sampleRate, (uint32_t) maxBlockSize);
}

juce::MemoryBlock ClapHostedInstance::getState()
{
    const auto* ext = instance.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    if (ext == nullptr)
        return {};

    MemoryOStream out (streamChunk);
    // A missing state extension and a failed save both give an empty block.
    if (! ext->save (plugin, &out.stream))
        return {};
    return { out.data.data(), out.data.size() };
}

bool ClapHostedInstance::setState (const juce::MemoryBlock& state)
{
    const auto* ext = instance.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    if (ext == nullptr)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (state.getData());
    MemoryIStream in ({ bytes, bytes + state.getSize() }, streamChunk);
    return ext->load (plugin, &in.stream);
}

bool ClapHostedInstance::setParameterText (const juce::String& parameterName, const juce::String& text)
{
    const auto* params = instance.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    if (params == nullptr)
        return false;

    for (uint32_t i = 0; i < params->count (plugin); ++i)
    {
        clap_param_info_t info {};
        // Parameters are matched by display name, and the first one with that name wins.
        if (! params->get_info (plugin, i, &info) || parameterName != info.name)
            continue;

        double value = 0.0;
        // The plug-in parses the text; when it cannot, nothing is queued.
        if (! params->text_to_value (plugin, info.id, text.toRawUTF8(), &value))
            return false;

        // Queued rather than sent, the change reaches the plug-in at the start of the next process
        // call.
        pendingParameters.push_back (makeParamValueEvent (info.id, value, info.cookie));
        return true;
    }
    return false;
}

void ClapHostedInstance::runMessageThreadDuties()
{
    // One on_main_thread call serves every request made since the last pump.
    if (host.callbacksServed != host.callbackRequests.load())
    {
        host.callbacksServed = host.callbackRequests.load();
        plugin->on_main_thread (plugin);
    }

    if (const auto* timerExt = instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT))
    {
        const auto now = std::chrono::steady_clock::now();
        std::vector<clap_id> due;
        for (auto& [id, timer] : host.timers)
        {
            if (now < timer.nextDue)
                continue;
            // The next due time counts from now, not from the missed time, so a late pump fires
            // each timer once instead of catching up. A zero period counts as 1 ms.
            timer.nextDue = now + std::chrono::milliseconds (juce::jmax (1u, timer.periodMs));
            due.push_back (id);
        }
        // Ids are gathered first because on_timer may register or unregister timers, which would
        // disturb iteration over the map.
        for (auto id : due)
            if (host.timers.count (id) != 0) // an earlier timer may have unregistered it
                timerExt->on_timer (plugin, id);
    }

    if (const auto* fdExt = instance.extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT))
    {
        // Copied for the same reason: on_fd may change the registered set.
        std::vector<int> fds;
        for (auto [fd, flags] : host.fds)
            fds.push_back (fd);
        for (auto fd : fds)
        {
            pollfd p { fd, POLLIN, 0 };
            // A zero timeout makes the poll a check that never blocks, and only readability is
            // reported.
            if (poll (&p, 1, 0) > 0 && (p.revents & POLLIN) != 0)
                fdExt->on_fd (plugin, fd, CLAP_POSIX_FD_READ);
        }
    }
}

void ClapHostedInstance::process (int numSamples, const TransportState& transport)
{
    // Assigning into reserved capacity and then clearing keeps both vectors' storage, so moving
    // the queue into the block does not allocate up to that size.
    blockParameters.assign (pendingParameters.begin(), pendingParameters.end());
    pendingParameters.clear();
    // Reset so the count covers this block's output only.
    lastNoteEvents = 0;

    transportEvent = makeTransportEvent (transport.samplePosition, transport.sampleRate, transport.bpm, transport.playing);

    auto process = makeProcessCall ((uint32_t) numSamples, output, &inEvents, &outEvents);
    // steady_time follows the caller's sample position.
    process.steady_time = transport.samplePosition;
    process.transport = &transportEvent;

    plugin->process (plugin, &process);
}
