/*
 * Binds one CLAP plug-in object to a JUCE processor. The constructor fills the clap_plugin table
 * with trampolines that recover the instance through plugin_data. init builds the processor and
 * its helpers on the host's main thread, activate sizes the scratch buffers, and process runs each
 * block through either the processor's direct CLAP path or processWithJuce. Changes the processor
 * reports from any thread are stored in atomic flags and followed by a host callback request;
 * onMainThread then takes each flag and makes the matching host call.
 */
#include "ClapPluginInstance.h"

#include "ClapLatency.h"
#include "ClapPluginFactory.h"
#include "ClapPorts.h"
#include "ClapState.h"

#include <cstring>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
// Each trampoline below reaches the instance through plugin_data, which the constructor sets to
// this.
ClapPluginInstance& self (const clap_plugin* p) { return ClapPluginInstance::from (p); }

bool CLAP_ABI pluginInit (const clap_plugin* p) { return self (p).init(); }
void CLAP_ABI pluginDestroy (const clap_plugin* p)
{
    // Taken on destroy just as createPlugin takes it on create, so JUCE's start-up and shut-down
    // counters never change on two threads at once.
    const std::lock_guard<std::mutex> lock (ClapPluginFactory::instanceLifetimeMutex());
    delete &self (p);
}

bool CLAP_ABI pluginActivate (const clap_plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames)
{
    return self (p).activate (rate, minFrames, maxFrames);
}

void CLAP_ABI pluginDeactivate (const clap_plugin* p) { self (p).deactivate(); }
bool CLAP_ABI pluginStartProcessing (const clap_plugin* p) { return self (p).startProcessing(); }
void CLAP_ABI pluginStopProcessing (const clap_plugin* p) { self (p).stopProcessing(); }
void CLAP_ABI pluginReset (const clap_plugin* p) { self (p).reset(); }

clap_process_status CLAP_ABI pluginProcess (const clap_plugin* p, const clap_process* process)
{
    // A null process pointer yields an error status instead of being dereferenced.
    return process != nullptr ? self (p).process (*process) : CLAP_PROCESS_ERROR;
}

const void* CLAP_ABI pluginGetExtension (const clap_plugin* p, const char* id) { return self (p).getExtension (id); }
void CLAP_ABI pluginOnMainThread (const clap_plugin* p) { self (p).onMainThread(); }
} // namespace

ClapPluginInstance::ClapPluginInstance (const clap_plugin_descriptor& descriptor, const clap_host& h, ProcessorFactory factory)
    : createProcessor (std::move (factory))
{
    clapPlugin.desc = &descriptor;
    clapPlugin.plugin_data = this;
    clapPlugin.init = &pluginInit;
    clapPlugin.destroy = &pluginDestroy;
    clapPlugin.activate = &pluginActivate;
    clapPlugin.deactivate = &pluginDeactivate;
    clapPlugin.start_processing = &pluginStartProcessing;
    clapPlugin.stop_processing = &pluginStopProcessing;
    clapPlugin.reset = &pluginReset;
    clapPlugin.process = &pluginProcess;
    clapPlugin.get_extension = &pluginGetExtension;
    clapPlugin.on_main_thread = &pluginOnMainThread;
    // Only the host pointer is kept here; its extensions are queried later in init.
    host.host = &h;
}

ClapPluginInstance::~ClapPluginInstance()
{
    // The editor goes first. Resources are released if still active, and the listener is removed
    // so no processor callback reaches a half-destroyed instance. Then the helpers go before the
    // processor they were built around.
    gui.reset();
    if (processor != nullptr)
    {
        if (active.load())
            processor->releaseResources();
        processor->removeListener (this);
    }
    eventLoop.reset();
    params.reset();
    processor.reset();
}

ClapPluginInstance& ClapPluginInstance::from (const clap_plugin* plugin) noexcept
{
    return *static_cast<ClapPluginInstance*> (plugin->plugin_data);
}

bool ClapPluginInstance::init()
{
    // A repeated init does nothing and reports success.
    if (processor != nullptr)
        return true;

    // The host calls us on its main thread; JUCE's message thread is that thread from now on.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    host.queryExtensions();

    clap_juce_extensions::setLoadedAsClap (true);
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    // A factory passed to the constructor takes precedence over createPluginFilter. A null
    // processor makes init fail.
    processor.reset (createProcessor != nullptr ? createProcessor() : createPluginFilter());
    if (processor == nullptr)
        return false;

    processor->setPlayHead (&playHead);
    processor->enableAllBuses();
    // Zero inputs and all outputs; activate later replaces the rate and block size through
    // setRateAndBufferSizeDetails.
    processor->setPlayConfigDetails (0, processor->getTotalNumOutputChannels(), 44100.0, 512);

    // Null when the processor lacks the capabilities interface; activate, process and notePortGet
    // each check for that.
    capabilities = dynamic_cast<clap_juce_extensions::clap_juce_audio_processor_capabilities*> (processor.get());
    params = std::make_unique<ClapParams> (*processor, host);
    if (capabilities != nullptr)
        capabilities->parameterChangeHandler = [p = params.get()] (const clap_event_param_value* event) {
            if (event != nullptr)
                p->handleInputEvent (event->header);
        };

    gui = std::make_unique<ClapGui> (*processor, host);
    eventLoop = std::make_unique<ClapEventLoop> (host);
    // Host timer ticks run the same work as on_main_thread.
    eventLoop->onTick = [this] { onMainThread(); };
    // Added last, because the listener callbacks use params, which must exist by then.
    processor->addListener (this);
    return true;
}

int ClapPluginInstance::outputChannelCount() const noexcept
{
    // At least two channels, so a processor with one output still gets a two-channel scratch
    // buffer: jmax(2, 1) = 2.
    return juce::jmax (2, processor->getTotalNumOutputChannels());
}

bool ClapPluginInstance::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    // Refuses a non-positive rate, an empty block, or more than 2^20 = 1,048,576 frames.
    if (processor == nullptr || sampleRate <= 0.0 || maxFrames == 0 || maxFrames > (1u << 20))
        return false;
    juce::ignoreUnused (minFrames);

    processor->setRateAndBufferSizeDetails (sampleRate, (int) maxFrames);
    processor->prepareToPlay (sampleRate, (int) maxFrames);
    playHead.setSampleRate (sampleRate);

    // Everything process needs is allocated here.
    scratchAudio.setSize (outputChannelCount(), (int) maxFrames);
    // Reserves 65536 bytes of MIDI up front, so adding events in process only grows the buffer
    // past that size.
    scratchMidi.ensureSize (65536);
    if (capabilities != nullptr)
        capabilities->prepareClapDirectScratch ((int) maxFrames);
    // Stored last, so process sees active only after the buffers are sized.
    active.store (true);
    return true;
}

void ClapPluginInstance::deactivate()
{
    // exchange makes a second deactivate, or one without a prior activate, do nothing.
    if (! active.exchange (false))
        return;
    processor->releaseResources();
}

// Starting succeeds only while active; there is no per-start state to prepare.
bool ClapPluginInstance::startProcessing() noexcept { return active.load(); }
void ClapPluginInstance::stopProcessing() noexcept {}
void ClapPluginInstance::reset() noexcept { processor->reset(); }

const void* ClapPluginInstance::getExtension (const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };

    if (is (CLAP_EXT_AUDIO_PORTS)) return &ClapPorts::audioExtension;
    if (is (CLAP_EXT_NOTE_PORTS)) return &ClapPorts::noteExtension;
    if (is (CLAP_EXT_PARAMS)) return &ClapParams::extension;
    if (is (CLAP_EXT_STATE)) return &ClapState::extension;
    if (is (CLAP_EXT_LATENCY)) return &ClapLatency::extension;
    if (is (CLAP_EXT_TIMER_SUPPORT)) return &ClapEventLoop::timerExtension;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT)) return &ClapEventLoop::fdExtension;
    // GUI support is offered only when the processor has an editor.
    if (is (CLAP_EXT_GUI) && processor != nullptr && processor->hasEditor()) return &ClapGui::extension;
    return nullptr;
}

void ClapPluginInstance::onMainThread()
{
    if (processor == nullptr)
        return;

    params->announceHostChanges();

    // exchange clears each flag as it reads it, so several reports before this runs produce one
    // host call.
    if (stateDirty.exchange (false) && host.state != nullptr && host.state->mark_dirty != nullptr)
        host.state->mark_dirty (host.host);

    if (latencyChanged.exchange (false))
    {
        // Hosts take a new latency only while the plug-in is inactive.
        if (active.load())
        {
            if (host.host->request_restart != nullptr)
                host.host->request_restart (host.host);
        }
        else if (host.latency != nullptr && host.latency->changed != nullptr)
            host.latency->changed (host.host);
    }

    // While active, only values and text are rescanned; when inactive, a full rescan is asked for.
    if (parameterInfoChanged.exchange (false) && host.params != nullptr && host.params->rescan != nullptr)
        host.params->rescan (host.host, active.load() ? CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT
                                                      : CLAP_PARAM_RESCAN_ALL);

    if (const auto dropped = outbox.takeDroppedCount(); dropped > 0)
        host.logMessage (CLAP_LOG_WARNING,
                         juce::String ("the host refused " + juce::String (dropped) + " output events").toRawUTF8());
}

void ClapPluginInstance::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    params->changedByPlugin (index, value);
}

void ClapPluginInstance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    params->gestureChangedByPlugin (index, true);
}

void ClapPluginInstance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    params->gestureChangedByPlugin (index, false);
}

void ClapPluginInstance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Any thread: note what changed and let the main thread tell the host.
    if (details.nonParameterStateChanged)
        stateDirty.store (true);
    if (details.latencyChanged)
        latencyChanged.store (true);
    if (details.parameterInfoChanged)
        parameterInfoChanged.store (true);
    // A single callback request covers any mix of the three changes.
    if (details.nonParameterStateChanged || details.latencyChanged || details.parameterInfoChanged)
        host.requestCallback();
}

void ClapPluginInstance::clearOutputs (const clap_process& process) noexcept
{
    // Both the 32-bit and 64-bit channel arrays are zeroed wherever the host supplied them.
    for (uint32_t b = 0; b < process.audio_outputs_count && process.audio_outputs != nullptr; ++b)
    {
        const auto& buffer = process.audio_outputs[b];
        for (uint32_t c = 0; c < buffer.channel_count; ++c)
        {
            if (buffer.data32 != nullptr && buffer.data32[c] != nullptr)
                std::fill_n (buffer.data32[c], process.frames_count, 0.0f);
            if (buffer.data64 != nullptr && buffer.data64[c] != nullptr)
                std::fill_n (buffer.data64[c], process.frames_count, 0.0);
        }
    }
}

void ClapPluginInstance::applyParameterEvents (const clap_input_events* in) noexcept
{
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;
    // Used when audio is skipped, so parameter events in that block still reach the handler.
    for (uint32_t i = 0, n = in->size (in); i < n; ++i)
        if (auto* event = in->get (in, i))
            params->handleInputEvent (*event);
}

clap_process_status ClapPluginInstance::process (const clap_process& process) noexcept
{
    // Fails when inactive or when the block is longer than the scratch buffer sized in activate.
    if (! active.load() || process.frames_count > (uint32_t) scratchAudio.getNumSamples())
        return CLAP_PROCESS_ERROR;

    playHead.update (process.transport);
    // out, not process.out_events, is what both processing paths write to.
    auto* out = outbox.beginBlock (process.out_events);
    params->sendPendingChanges (process.out_events);

    // A state load on the main thread holds the processor suspended; never wait for it here.
    const juce::ScopedTryLock lock (processor->getCallbackLock());
    if (! lock.isLocked() || processor->isSuspended())
    {
        // A skipped block outputs silence rather than stale buffer contents.
        clearOutputs (process);
        applyParameterEvents (process.in_events);
        return CLAP_PROCESS_CONTINUE;
    }

    clap_process_status status = CLAP_PROCESS_CONTINUE;
    if (capabilities != nullptr && capabilities->supportsDirectProcess())
    {
        // A copy, so only out_events differs and the host's structure is left untouched.
        auto direct = process;
        direct.out_events = out;
        status = capabilities->clap_direct_process (&direct);
    }
    else
        status = processWithJuce (process, out);

    // The main thread logs what the host refused; nothing else may call it in soon.
    if (outbox.takeReportRequest())
        host.requestCallback();
    return status;
}
