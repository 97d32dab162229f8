/*
 * Runs a block through the processor's own processBlock. Each input event that converts to MIDI
 * bytes goes into the scratch MIDI buffer at a clamped frame; every other event goes to the
 * parameter handler. processBlock then fills a cleared scratch buffer, and its channels are copied
 * to the host's first output port. Whatever MIDI the buffer holds afterwards is pushed back to the
 * host as CLAP events.
 */
#include "ClapMidiConversion.h"
#include "ClapPluginInstance.h"

// The path for a processor that does not take CLAP events itself: CLAP notes and MIDI become
// a MidiBuffer for processBlock, and its MIDI goes back out as CLAP notes.
clap_process_status ClapPluginInstance::processWithJuce (const clap_process& process, const clap_output_events* out) noexcept
{
    const auto frames = (int) process.frames_count;
    scratchMidi.clear();

    // The host's event list may be absent or missing its callbacks; the block then runs with no
    // input events at all.
    if (auto* in = process.in_events; in != nullptr && in->size != nullptr && in->get != nullptr)
    {
        for (uint32_t i = 0, n = in->size (in); i < n; ++i)
        {
            auto* event = in->get (in, i);
            if (event == nullptr)
                continue;
            uint8_t bytes[3];
            // Times are clamped to 0..frames-1. With frames 64, an event at time 90 lands at
            // sample 63. With frames 0, jmax keeps the upper bound at 0.
            if (const auto length = ClapMidiConversion::toMidi (*event, bytes); length > 0)
                scratchMidi.addEvent (bytes, length, juce::jlimit (0, juce::jmax (0, frames - 1), (int) event->time));
            else
                params->handleInputEvent (*event);
        }
    }

    // Wraps the scratch channels without copying them. activate sized them for maxFrames, and
    // process has already refused any longer block.
    juce::AudioBuffer<float> audio (scratchAudio.getArrayOfWritePointers(), outputChannelCount(), frames);
    audio.clear();
    processor->processBlock (audio, scratchMidi);

    // Every output is zeroed first, so other ports, and main channels beyond the scratch channel
    // count, stay silent.
    clearOutputs (process);
    if (process.audio_outputs != nullptr && process.audio_outputs_count > 0)
    {
        const auto& main = process.audio_outputs[0];
        for (uint32_t c = 0; c < main.channel_count && (int) c < audio.getNumChannels(); ++c)
            if (main.data32 != nullptr && main.data32[c] != nullptr)
                std::copy_n (audio.getReadPointer ((int) c), frames, main.data32[c]);
    }

    // MIDI written by processBlock shares scratchMidi with the input, so input MIDI still in the
    // buffer is sent out too.
    if (out != nullptr)
        for (const auto metadata : scratchMidi)
            ClapMidiConversion::pushAsClap (metadata.getMessage(),
                                            (uint32_t) juce::jlimit (0, juce::jmax (0, frames - 1), metadata.samplePosition),
                                            *out);
    return CLAP_PROCESS_CONTINUE;
}
