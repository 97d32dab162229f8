#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

#include "ClapEventLoop.h"
#include "ClapEventOutbox.h"
#include "ClapGui.h"
#include "ClapHostAccess.h"
#include "ClapJuceCapabilities.h"
#include "ClapParams.h"
#include "ClapPlayHead.h"

// One CLAP plug-in instance around one JUCE processor from createPluginFilter(). The clap_plugin
// table points back here through plugin_data; each extension lives in its own file.
class ClapPluginInstance final : private juce::AudioProcessorListener
{
public:
    using ProcessorFactory = std::function<juce::AudioProcessor*()>;

    // The processor comes from createPluginFilter() unless a factory is given (tests).
    ClapPluginInstance (const clap_plugin_descriptor& descriptor, const clap_host& host, ProcessorFactory factory = {});
    ~ClapPluginInstance() override;

    const clap_plugin* plugin() const noexcept { return &clapPlugin; }
    static ClapPluginInstance& from (const clap_plugin* plugin) noexcept;

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }
    clap_juce_extensions::clap_juce_audio_processor_capabilities* getCapabilities() noexcept { return capabilities; }
    ClapHostAccess& getHost() noexcept { return host; }
    ClapParams& getParams() noexcept { return *params; }
    ClapGui& getGui() noexcept { return *gui; }
    ClapEventLoop& getEventLoop() noexcept { return *eventLoop; }
    bool isActive() const noexcept { return active.load(); }

    // Main thread.
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    void onMainThread();
    const void* getExtension (const char* id) const;
    bool saveState (const clap_ostream& stream);
    bool loadState (const clap_istream& stream);

    // Audio thread.
    bool startProcessing() noexcept;
    void stopProcessing() noexcept;
    void reset() noexcept;
    clap_process_status process (const clap_process& process) noexcept;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    clap_process_status processWithJuce (const clap_process& process, const clap_output_events* out) noexcept;
    void applyParameterEvents (const clap_input_events* in) noexcept;
    static void clearOutputs (const clap_process& process) noexcept;
    int outputChannelCount() const noexcept;

    juce::ScopedJuceInitialiser_GUI juceInitialiser; // first in, last out
    ProcessorFactory createProcessor;
    clap_plugin clapPlugin {};
    ClapHostAccess host;
    std::unique_ptr<juce::AudioProcessor> processor;
    clap_juce_extensions::clap_juce_audio_processor_capabilities* capabilities = nullptr;
    std::unique_ptr<ClapParams> params;
    std::unique_ptr<ClapEventLoop> eventLoop;
    std::unique_ptr<ClapGui> gui;
    ClapPlayHead playHead;     // audio thread
    ClapEventOutbox outbox;    // audio thread

    juce::AudioBuffer<float> scratchAudio; // sized at activate, used in process only
    juce::MidiBuffer scratchMidi;          // same

    std::atomic<bool> active { false };          // main thread writes, audio thread reads
    std::atomic<bool> stateDirty { false };      // any thread sets, main thread clears
    std::atomic<bool> latencyChanged { false };  // same
    std::atomic<bool> parameterInfoChanged { false }; // same
};
