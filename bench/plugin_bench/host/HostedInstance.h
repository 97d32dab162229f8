#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// What the host's transport says for one block.
struct TransportState
{
    bool playing = false;
    double bpm = 120.0;
    int64_t samplePosition = 0;
    double sampleRate = 48000.0;
};

// One loaded plug-in instance, driven the way a host drives it. Calls marked "message thread"
// never overlap a process call; `process` runs on the processing thread.
class HostedInstance
{
public:
    virtual ~HostedInstance() = default;

    virtual juce::String getFormatName() const = 0;

    // Message thread.
    virtual bool prepare (double sampleRate, int maxBlockSize) = 0;
    virtual juce::MemoryBlock getState() = 0;
    virtual bool setState (const juce::MemoryBlock& state) = 0;
    // Sets a host parameter from its display text ("100", "Fix Phrase Ending"); the plug-in
    // sees the change with the next block, as with host automation.
    virtual bool setParameterText (const juce::String& parameterName, const juce::String& text) = 0;
    // Host-side main-thread duties (timers a plug-in registered with the host).
    virtual void runMessageThreadDuties() {}

    // Processing thread: one block of numSamples with the given transport. Never allocates.
    virtual void process (int numSamples, const TransportState& transport) = 0;
    // Note events the plug-in sent in the last block.
    virtual int getLastNoteEventCount() const = 0;
};
