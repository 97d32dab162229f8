#pragma once

#include <array>
#include <cstdint>
#include "music/CorvalinTuning.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Retunes a block's MIDI with channel pitch bends (the VST3 path) and remembers which outgoing
// key every sounding note went out on, so that its note-off leaves on the same key even when
// the tuning changed meanwhile. Audio thread only, under the engine mutex; never allocates once
// the tuning's working buffer has its room.
class TuningOutputStage
{
public:
    explicit TuningOutputStage (CorvalinTuning& tuningToUse);

    // True when the retuning that `active` and the tuning object describe differs from the one
    // seen at the previous call; the engine then ends its sounding notes first.
    bool configurationChanged (bool active, double bendRange);

    // Rewrites `midi` in place. With `active` false note-ons pass unchanged and only note-offs
    // of notes that went out retuned are mapped back; a bend left by retuned notes is reset to
    // the centre once the last of them on its channel has ended.
    void process (juce::MidiBuffer& midi, bool active, double bendRange);

    // Notes this stage has passed on and not yet seen end.
    bool hasSoundingNotes() const noexcept { return soundingCount > 0; }

private:
    void addNoteOn (juce::MidiBuffer& out, int channel, int key, int velocity, int sample, bool active);
    void addNoteOff (juce::MidiBuffer& out, int channel, int key, int velocity, int sample, bool active);
    void resetCentredBends (juce::MidiBuffer& out);
    bool centredBendDue() const noexcept; // resetCentredBends would write something

    static size_t index (int channel, int key) { return (size_t) ((channel - 1) * 128 + key); }

    CorvalinTuning& tuning;
    TuningTable table;    // the tuning of the block being rewritten
    double range = 2.0;

    std::array<std::int8_t, 16 * 128> outgoingKey {};  // per incoming (channel, key); -1 none
    std::array<std::uint8_t, 16 * 128> noteCount {};
    std::array<bool, 16 * 128> retuned {};             // the sounding note went out retuned
    std::array<int, 16> retunedPerChannel {};
    std::array<bool, 16> bentByStage {};               // the channel's bend came from retuning
    std::array<int, 16> lastEndSample {};
    int soundingCount = 0;

    bool lastActive = false;
    bool versionSeen = false;
    unsigned lastVersion = 0; // the tuning's version at the previous configurationChanged
    double lastBendRange = 0.0;
    int lastTonic = -1;
    std::array<double, 12> lastCents {};
};
