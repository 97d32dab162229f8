/*
 * Rewrites each block's MIDI for retuning. configurationChanged compares the tuning's version, the
 * active flag, the bend range, the tonic and the cents with those it saw last. process copies
 * every event into the tuning's output buffer, sending note-ons through addNoteOn (a pitch bend
 * plus a mapped key when active) and note-offs through addNoteOff (back on the key recorded at
 * note-on). These methods share per (channel, key) counts, recorded keys and retuned flags, plus
 * per-channel retuned counts and stage-bend flags, which resetCentredBends reads to centre a bend
 * once its channel has no retuned note left.
 */
#include "engine/TuningOutputStage.h"

#include "music/CorvalinTuning.h"

#include <algorithm>

TuningOutputStage::TuningOutputStage (CorvalinTuning& tuningToUse)
    : tuning (tuningToUse)
{
    // -1 marks that no note has gone out for that incoming key.
    outgoingKey.fill (-1);
}

bool TuningOutputStage::configurationChanged (bool active, double bendRange)
{
    // Most blocks: nothing moved, and the table need not be read and compared.
    const auto version = tuning.getVersion();
    // The first call never returns here, and with active false it still reports no change, since
    // lastActive starts false.
    if (versionSeen && version == lastVersion && active == lastActive && bendRange == lastBendRange)
        return false;
    versionSeen = true;
    lastVersion = version;

    const auto table = tuning.getTable();
    const auto& cents = table.cents;
    const int tonic = table.tonic;

    bool changed = active != lastActive;
    // While inactive only a switch of active counts. The range, tonic and cents are still stored,
    // so later active calls compare against them.
    if (active && ! changed)
        changed = bendRange != lastBendRange || tonic != lastTonic || cents != lastCents;

    lastActive = active;
    lastBendRange = bendRange;
    lastTonic = tonic;
    lastCents = cents;
    return changed;
}

void TuningOutputStage::process (juce::MidiBuffer& midi, bool active, double bendRange)
{
    if (active)
    {
        // A disabled tuning makes the whole block inactive: note-ons pass unmapped and stage bends
        // get centred. The range is kept anyway.
        if (! tuning.enabled.load())
            active = false;
        range = bendRange;
    }

    // Most blocks: no MIDI, no reset asked for, no bend to bring back: nothing to write.
    if (midi.isEmpty() && ! tuning.resetPending.load (std::memory_order_relaxed) && (active || ! centredBendDue()))
        return;

    auto& out = tuning.outputBuffer;
    out.clear();
    table = tuning.getTable();
    // Zeroing makes a centring bend land at sample 0 on a channel where no note ended in this
    // block.
    std::fill (lastEndSample.begin(), lastEndSample.end(), 0);

    // Raised when tuning or MPE was switched off: sent with the next block, whatever the
    // tuning is by then, never saved up for a later switch.
    if (tuning.resetPending.exchange (false))
    {
        // Controller 123 (All Notes Off) goes to all 16 channels at the start of the block.
        for (int channel = 1; channel <= 16; ++channel)
            out.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), 0);
    }

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        const auto sample = metadata.samplePosition;
        const auto channel = message.getChannel();

        if (message.isNoteOn())
        {
            addNoteOn (out, channel, message.getNoteNumber(), message.getVelocity(), sample, active);
        }
        else if (message.isNoteOff())
        {
            addNoteOff (out, channel, message.getNoteNumber(), message.getVelocity(), sample, active);
        }
        else if (message.isControllerOfType (123))
        {
            out.addEvent (message, sample);

            // Every note of the channel has ended: none of them gets a note-off to map back, and
            // the channel's bend no longer belongs to a sounding note.
            for (int key = 0; key < 128; ++key)
            {
                const auto i = index (channel, key);
                soundingCount -= noteCount[i];
                noteCount[i] = 0;
                outgoingKey[i] = -1;
                retuned[i] = false;
            }
            // With its retuned count at zero, this channel's stage bend is centred by
            // resetCentredBends at this controller's sample.
            retunedPerChannel[(size_t) channel - 1] = 0;
            lastEndSample[(size_t) channel - 1] = sample;
        }
        else if (message.isPitchWheel() && channel >= 1)
        {
            // A bend from the incoming MIDI becomes the channel's known bend and is no longer the
            // stage's, so it is never centred here.
            tuning.lastPitchBend[channel - 1] = message.getPitchWheelValue();
            bentByStage[(size_t) channel - 1] = false;
            out.addEvent (message, sample);
        }
        else
        {
            out.addEvent (message, sample);
        }
    }

    // Bends are centred only while inactive; an active stage leaves them for the next retuned
    // note.
    if (! active)
        resetCentredBends (out);

    // After the swap, out holds the old input, which the next call clears before use.
    midi.swapWith (out);
}

void TuningOutputStage::addNoteOn (juce::MidiBuffer& out, int channel, int key, int velocity, int sample, bool active)
{
    auto outKey = key;
    auto& bent = bentByStage[(size_t) channel - 1];

    if (! active && bent)
    {
        // An untuned note must not sound under a bend left by retuning.
        out.addEvent (juce::MidiMessage::pitchWheel (channel, 8192), sample);
        tuning.lastPitchBend[(size_t) channel - 1] = 8192;
        bent = false;
    }

    if (active)
    {
        const auto converted = table.getNoteAndPitchBend (key, range);
        // The bend is sent only when it differs from the channel's last one, so two notes in a
        // block that map to the same bend send it once.
        outKey = juce::jlimit (0, 127, converted.note);
        auto& last = tuning.lastPitchBend[channel - 1];

        if (converted.pitchBend != last)
        {
            out.addEvent (juce::MidiMessage::pitchWheel (channel, converted.pitchBend), sample);
            last = converted.pitchBend;
        }
        // Any off-centre bend marks the channel, so a later inactive note-on or the end of its
        // retuned notes centres it.
        bent = converted.pitchBend != 8192;
    }

    out.addEvent (juce::MidiMessage::noteOn (channel, outKey, (juce::uint8) std::min (velocity, 127)), sample);

    const auto i = index (channel, key);
    // A count already at 255 leaves this note unrecorded, while it still goes out.
    if (noteCount[i] < 255)
    {
        outgoingKey[i] = (std::int8_t) outKey;
        retuned[i] = active;
        ++noteCount[i];
        ++soundingCount;
        if (active)
            ++retunedPerChannel[(size_t) channel - 1];
    }
}

void TuningOutputStage::addNoteOff (juce::MidiBuffer& out, int channel, int key, int velocity, int sample, bool active)
{
    const auto i = index (channel, key);
    int outKey;

    // A recorded note ends on the key its note-on used, whatever the tuning is now; the record
    // clears only when the last duplicate ends.
    if (noteCount[i] > 0)
    {
        outKey = outgoingKey[i];
        if (retuned[i])
            --retunedPerChannel[(size_t) channel - 1];
        if (--noteCount[i] == 0)
        {
            outgoingKey[i] = -1;
            retuned[i] = false;
        }
        --soundingCount;
    }
    else
    {
        // An unrecorded note-off is mapped with the current table when active, otherwise passed
        // unchanged.
        outKey = active ? juce::jlimit (0, 127, table.getNoteAndPitchBend (key, range).note) : key;
    }

    out.addEvent (juce::MidiMessage::noteOff (channel, outKey, (juce::uint8) std::min (velocity, 127)), sample);
    // Recorded so that a centring bend on this channel lands at this note-off and not before it.
    lastEndSample[(size_t) channel - 1] = sample;
}

bool TuningOutputStage::centredBendDue() const noexcept
{
    for (size_t c = 0; c < 16; ++c)
        if (bentByStage[c] && retunedPerChannel[c] <= 0)
            return true;
    return false;
}

void TuningOutputStage::resetCentredBends (juce::MidiBuffer& out)
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        const auto c = (size_t) channel - 1;
        if (bentByStage[c] && retunedPerChannel[c] <= 0)
        {
            // Sent at the channel's last note end in this block, or at sample 0 when none ended.
            out.addEvent (juce::MidiMessage::pitchWheel (channel, 8192), lastEndSample[c]);
            tuning.lastPitchBend[c] = 8192;
            bentByStage[c] = false;
        }
    }
}
