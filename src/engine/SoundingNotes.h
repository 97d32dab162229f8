#pragma once

#include <array>
#include <cstdint>
#include <juce_audio_basics/juce_audio_basics.h>

// The notes this engine has sent and not yet ended, per MIDI channel and key, so that a stop,
// mute or switch ends exactly those. Audio thread only; fixed size, never allocates.
class SoundingNotes
{
public:
    // Returns false for a note-off whose note is not sounding (the caller drops it).
    bool noteOn (int channel, int key)
    {
        if (! valid (channel, key))
            return false;
        auto& count = counts[index (channel, key)];
        if (count < 255)
        {
            ++count;
            ++total;
        }
        return true;
    }

    bool noteOff (int channel, int key)
    {
        if (! valid (channel, key))
            return false;
        auto& count = counts[index (channel, key)];
        if (count == 0)
            return false;
        --count;
        --total;
        return true;
    }

    bool isSounding (int channel, int key) const { return valid (channel, key) && counts[index (channel, key)] > 0; }
    bool isEmpty() const noexcept { return total == 0; }
    int size() const noexcept { return total; }

    // Adds one note-off (velocity 0) per sounding note at `sample`, channel by channel, then
    // forgets them all.
    void endAll (juce::MidiBuffer& destination, int sample)
    {
        if (total == 0)
            return;

        for (int channel = 1; channel <= 16; ++channel)
            for (int key = 0; key < 128; ++key)
                for (auto& count = counts[index (channel, key)]; count > 0; --count)
                    destination.addEvent (juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0), sample);

        total = 0;
    }

    void clear() { counts.fill (0); total = 0; }

private:
    static bool valid (int channel, int key) { return channel >= 1 && channel <= 16 && key >= 0 && key < 128; }
    static size_t index (int channel, int key) { return (size_t) ((channel - 1) * 128 + key); }

    std::array<std::uint8_t, 16 * 128> counts {};
    int total = 0;
};
