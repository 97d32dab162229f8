#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>

#include "Clap.h"

namespace clap_juce_extensions
{
// What a JUCE audio processor can tell the CLAP wrapper about itself. The wrapper asks through
// a dynamic_cast, so a processor that does not derive from this is wrapped the plain way
// (processBlock with MIDI). The processor may be built into other formats too, where nothing
// asks.
struct clap_juce_audio_processor_capabilities
{
    virtual ~clap_juce_audio_processor_capabilities() = default;

    // True: every CLAP process call goes to clap_direct_process instead of processBlock.
    virtual bool supportsDirectProcess() { return false; }

    // True: the note ports offer the CLAP note dialect (beside MIDI) and prefer it.
    virtual bool supportsNoteDialectClap (bool isInput) { return false; }
    virtual bool prefersNoteDialectClap (bool isInput) { return supportsNoteDialectClap (isInput); }

    // Audio thread. Only called when supportsDirectProcess() is true and processing is not
    // suspended; the processor clears its outputs and converts the events itself.
    virtual clap_process_status clap_direct_process (const clap_process* process) noexcept
    {
        return CLAP_PROCESS_CONTINUE;
    }

    // Main thread, from a CLAP state load while processing is suspended: restores the state in
    // the bytes and says whether anything was restored. Without it (nullopt) the wrapper hands
    // the bytes to setStateInformation and takes a well-framed state as restored.
    virtual std::optional<bool> clap_restore_state (const void* data, int sizeInBytes) { return std::nullopt; }

    // Installed by the wrapper when it creates the instance, before any processing: a direct
    // process hands every parameter value event to it. Audio thread; never allocates.
    std::function<void (const clap_event_param_value*)> parameterChangeHandler;

    // Main thread, at activation: sizes the scratch below so a direct process never allocates.
    void prepareClapDirectScratch (int maxFrames)
    {
        clapScratchAudio.setSize (2, juce::jmax (1, maxFrames));
        clapScratchMidi.ensureSize (65536);
        clapScratchMaxFrames = juce::jmax (1, maxFrames);
    }

protected:
    juce::AudioBuffer<float> clapScratchAudio; // audio thread, inside clap_direct_process only
    juce::MidiBuffer clapScratchMidi;          // same
    int clapScratchMaxFrames = 0;              // written at activation, read in clap_direct_process
};

// True inside the CLAP module once the wrapper is about to create a processor: lets the
// processor pick its note output (CLAP note expressions instead of pitch bends) in its
// constructor. Each deliverable is its own shared library, so this is per deliverable.
bool isLoadedAsClap() noexcept;
void setLoadedAsClap (bool) noexcept;
} // namespace clap_juce_extensions
