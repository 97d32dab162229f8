#pragma once

#include "HostedInstance.h"

#include "clap/ClapInstance.h"

#include <memory>
#include <vector>

// A CLAP module loaded with dlopen and driven through the CLAP ABI, as a CLAP host does.
class ClapHostedInstance final : public HostedInstance
{
public:
    // Null, with the reason in error, when the module or its plug-in does not load.
    static std::unique_ptr<HostedInstance> load (const juce::String& modulePath, juce::String& error);

    ClapHostedInstance (std::shared_ptr<ClapModule> module, juce::String& error);

    bool isValid() const { return instance.plugin != nullptr; }

    juce::String getFormatName() const override { return "CLAP"; }
    bool prepare (double sampleRate, int maxBlockSize) override;
    juce::MemoryBlock getState() override;
    bool setState (const juce::MemoryBlock& state) override;
    bool setParameterText (const juce::String& parameterName, const juce::String& text) override;
    void runMessageThreadDuties() override;
    void process (int numSamples, const TransportState& transport) override;
    int getLastNoteEventCount() const override { return lastNoteEvents; }

private:
    std::shared_ptr<ClapModule> module;
    ClapHost host { "Corvalin plug-in bench" };
    ClapInstance instance;
    const clap_plugin* plugin = nullptr; // the instance's, for short calls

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
