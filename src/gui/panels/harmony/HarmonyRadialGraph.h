#pragma once

#include "gui/panels/RadialGraph.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <map>

// The harmony editor's pitch-class circle: all twelve notes named from the tonic (circle i is
// the note i semitones above it), the edited chord in its slot's colour, notes arriving on the
// MIDI input lit, and a click on a circle toggles its note.
//
// Thread contract: message thread only. The keyboard state it listens to (the processor's
// inputKeyboardState) is fed from the processor's timer on the message thread, so the note
// callbacks light the circles directly.
class HarmonyRadialGraph : public RadialGraph,
                           private juce::MidiKeyboardState::Listener
{
public:
    HarmonyRadialGraph();
    ~HarmonyRadialGraph() override;

    // Names, colours and places all twelve circles.
    void updateCircles();

    // Listens to the given keyboard state (null: to none).
    void setListenedState (juce::MidiKeyboardState* state);
    juce::MidiKeyboardState* getListenedState() const noexcept { return listenedState; }

    void mouseDown (const juce::MouseEvent&) override;
    juce::Colour getLineColour() const override;
    juce::Colour getTextColour() const override;
    bool isPitchClassHighlighted (int index) const override;

    // The circle whose centre lies within clickRadius of the point, lowest index first; -1 if none.
    int getCircleAt (juce::Point<int> position) const;

    std::function<void (int)> onPitchClassClicked;
    int tonic = 0;
    std::map<int, juce::Colour> circleColours;

    static constexpr int clickRadius = 18;
    static constexpr juce::uint32 plainCircleColour = 0xff505050;

private:
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    juce::MidiKeyboardState* listenedState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyRadialGraph)
};
