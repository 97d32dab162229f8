#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// Carries short MIDI messages from the audio thread to a juce::MidiKeyboardState on the message
// thread, so the audio thread never takes the keyboard state's lock or calls its listeners.
// One producer (audio thread), one consumer (message thread); never allocates.
class KeyboardEventFifo
{
public:
    // Audio thread. Keeps note-ons, note-offs and the all-notes/all-sound-off controllers;
    // everything else is of no interest to a keyboard display.
    void push (const juce::MidiBuffer& midi) noexcept;

    // Message thread. Replays the queued messages into the keyboard state; when messages were
    // lost to a full queue, ends every shown note afterwards so nothing stays lit.
    void drainInto (juce::MidiKeyboardState& keyboard);

    static constexpr int capacity = 2048;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<std::uint32_t, capacity> slots {};     // audio thread writes, message thread reads (through fifo)
    std::atomic<bool> overflowed { false };           // audio thread sets, message thread clears
};
