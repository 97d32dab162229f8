/*
 * Filters each audio block's MIDI down to three-byte note and all-off messages and packs each into
 * one 32-bit slot of a ring indexed by an AbstractFifo. The message thread unpacks the slots into
 * the keyboard state. A full ring sets an atomic flag instead of blocking; the drain clears the
 * flag and switches every channel's notes off.
 */
#include "KeyboardEventFifo.h"

namespace
{
bool showsOnKeyboard (const juce::uint8* data, int size) noexcept
{
    if (size != 3)
        return false;
    const auto type = data[0] & 0xf0;
    if (type == 0x80 || type == 0x90)
        return true;
    // Controller 120 is all sound off and 123 is all notes off; other controllers are dropped.
    return type == 0xb0 && (data[1] == 120 || data[1] == 123);
}
} // namespace

void KeyboardEventFifo::push (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        if (! showsOnKeyboard (metadata.data, metadata.numBytes))
            continue;

        // Status byte lowest, then the two data bytes: a note-on 0x90, 60, 100 packs to
        // 0x00643C90.
        const auto packed = (std::uint32_t) metadata.data[0]
                          | ((std::uint32_t) metadata.data[1] << 8)
                          | ((std::uint32_t) metadata.data[2] << 16);
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            overflowed.store (true);
            // Stops at the first message that does not fit, so the rest of this buffer is lost
            // too.
            return;
        }
        // A write of one slot lands in exactly one of the two blocks.
        slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = packed;
    }
}

void KeyboardEventFifo::drainInto (juce::MidiKeyboardState& keyboard)
{
    // Taken before the read: a loss flagged after it belongs to the next drain.
    const bool lost = overflowed.exchange (false);
    const auto scope = fifo.read (fifo.getNumReady());
    const auto replay = [&] (int start, int count)
    {
        for (int i = start; i < start + count; ++i)
        {
            const auto packed = slots[(size_t) i];
            keyboard.processNextMidiEvent (juce::MidiMessage ((int) (packed & 0xff),
                                                              (int) ((packed >> 8) & 0xff),
                                                              (int) ((packed >> 16) & 0xff)));
        }
    };
    replay (scope.startIndex1, scope.blockSize1);
    replay (scope.startIndex2, scope.blockSize2);

    // After the replay, so a note-on whose note-off was lost does not stay lit.
    if (lost)
        for (int channel = 1; channel <= 16; ++channel)
            keyboard.allNotesOff (channel);
}
