#pragma once

#include "HostedInstance.h"

#include <platform/clap/Clap.h>

#include <vector>

// A CLAP module loaded with dlopen and driven through the CLAP ABI, as a CLAP host does.
class ClapInstance final : public HostedInstance
{
public:
    class Module;

    // Null, with the reason in error, when the module or its plug-in does not load.
    static std::unique_ptr<HostedInstance> load (const juce::String& modulePath, juce::String& error);

    ClapInstance (std::shared_ptr<Module> module, juce::String& error);
    ~ClapInstance() override;

    bool isValid() const { return plugin != nullptr; }

    juce::String getFormatName() const override { return "CLAP"; }
    bool prepare (double sampleRate, int maxBlockSize) override;
    juce::MemoryBlock getState() override;
    bool setState (const juce::MemoryBlock& state) override;
    bool setParameterText (const juce::String& parameterName, const juce::String& text) override;
    void runMessageThreadDuties() override;
    void process (int numSamples, const TransportState& transport) override;
    int getLastNoteEventCount() const override { return lastNoteEvents; }

private:
    struct Timer
    {
        clap_id id;
        uint32_t periodMs;
        juce::uint32 nextDue;
    };

    static const void* getHostExtension (const clap_host_t*, const char* id);
    static ClapInstance& from (const clap_host_t* host);

    template <typename Extension>
    const Extension* pluginExtension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    std::shared_ptr<Module> module;
    clap_host_t host {};
    const clap_plugin_t* plugin = nullptr;
    bool active = false;
    bool processing = false;

    std::vector<Timer> timers;                       // message thread
    std::vector<int> fds;                            // message thread
    bool callbackRequested = false;                  // message thread (requests come from there too)
    clap_id nextTimerId = 1;

    // Processing-thread storage, sized once in prepare.
    std::vector<float> audio;
    std::vector<float*> channels;
    clap_audio_buffer_t output {};
    clap_event_transport_t transportEvent {};
    std::vector<clap_event_param_value_t> pendingParameters; // filled on the message thread between blocks
    std::vector<clap_event_param_value_t> blockParameters;   // the events of the running block
    clap_input_events_t inEvents {};
    clap_output_events_t outEvents {};
    int lastNoteEvents = 0;
};
