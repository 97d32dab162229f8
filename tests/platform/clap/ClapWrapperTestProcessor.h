/*
 * A minimal JUCE processor for driving the CLAP wrapper in tests. It has a stereo output, one
 * "level" parameter, an XML state carrying one text attribute, and a generic resizable editor.
 * When constructed with direct set, it also claims CLAP direct processing and CLAP note events.
 * Its public counters and fields record which path the wrapper called (direct process or
 * processBlock), how often state was loaded, and what the direct path saw.
 */
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "platform/clap/ClapJuceCapabilities.h"
#include "platform/clap/ClapMidiConversion.h"

// A small processor with a parameter, a state, an editor and, optionally, direct CLAP
// processing, for driving the wrapper without the real plug-in.
class ClapWrapperTestProcessor final : public juce::AudioProcessor,
                                       public clap_juce_extensions::clap_juce_audio_processor_capabilities
{
public:
    // direct fixes, for the instance's life, whether the wrapper is offered CLAP direct
    // processing.
    explicit ClapWrapperTestProcessor (bool direct)
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          directProcessing (direct)
    {
        // addParameter takes ownership, and level stays a plain pointer so tests can read or set
        // the value.
        addParameter (level = new juce::AudioParameterFloat (juce::ParameterID { "level", 1 }, "Level",
                                                             juce::NormalisableRange<float> (-10.0f, 10.0f), 0.0f));
    }

    // Both capability answers follow directProcessing, so a non-direct instance is driven through
    // processBlock.
    bool supportsDirectProcess() override { return directProcessing; }
    bool supportsNoteDialectClap (bool) override { return directProcessing; }

    clap_process_status clap_direct_process (const clap_process* process) noexcept override
    {
        // directCalls and blockCalls show the tests which processing path the wrapper took.
        ++directCalls;
        auto* out = process->out_events;
        // Only parameter value events are passed on, and only when the capabilities base has a
        // handler set.
        if (auto* in = process->in_events)
            for (uint32_t i = 0; i < in->size (in); ++i)
                if (auto* e = in->get (in, i); e->type == CLAP_EVENT_PARAM_VALUE && parameterChangeHandler)
                    parameterChangeHandler (reinterpret_cast<const clap_event_param_value*> (e));
        // Each block emits a note-on for key 60 at frame 0 and its note-off at the last frame. For
        // example, a 256-frame block gets the note-off at 255; whether the host accepts either
        // push is ignored.
        const auto on = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, 0, 0, 60, 1.0);
        const auto off = ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_OFF, process->frames_count - 1, 0, 60, 0.0);
        out->try_push (out, &on.header);
        out->try_push (out, &off.header);
        // The output is silenced by writing zeros to every channel of output port 0 in 32-bit
        // form.
        for (uint32_t c = 0; c < process->audio_outputs[0].channel_count; ++c)
            std::fill_n (process->audio_outputs[0].data32[c], process->frames_count, 0.0f);
        // Records clapScratchMaxFrames as it stands during the call, for the tests to read.
        scratchFrames = clapScratchMaxFrames;
        return CLAP_PROCESS_CONTINUE;
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++blockCalls;
        buffer.clear();
    }
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override
    {
        auto* editor = new juce::GenericAudioProcessorEditor (*this);
        editor->setResizable (true, true);
        // An 800:640 ratio is 1.25, which the 400 by 320 starting size keeps.
        editor->getConstrainer()->setFixedAspectRatio (800.0 / 640.0);
        editor->setSize (400, 320);
        return editor;
    }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& data) override
    {
        juce::XmlElement xml ("GlobalState");
        // The state is a GlobalState element whose one attribute carries stateText.
        xml.setAttribute ("text", stateText);
        copyXmlToBinary (xml, data);
    }

    void setStateInformation (const void* data, int size) override
    {
        // stateLoads counts every call, even when the data does not parse and stateText is left
        // unchanged.
        ++stateLoads;
        if (auto xml = getXmlFromBinary (data, size))
            stateText = xml->getStringAttribute ("text");
    }

    juce::AudioParameterFloat* level = nullptr;
    // stateText starts as "first", so a restored state can be told apart from the initial one.
    juce::String stateText { "first" };
    int directCalls = 0, blockCalls = 0, stateLoads = 0, scratchFrames = 0;

private:
    bool directProcessing;
};
