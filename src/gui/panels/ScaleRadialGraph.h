#pragma once

#include "gui/panels/RadialGraph.h"
#include "processor/CorvalinAudioProcessor.h"

#include <map>
#include <memory>

class TreePropertyWatch;
class ValueTreeChangeCallback;
class SharedState;

// The pitch-class circle of the main window: the current harmony as a scale around the tonic
// (placed by the active tuning), the chord of the hovered grid row in that row's colour, and the
// notes the plug-in plays.
//
// Thread contract: everything runs on the message thread, the keyboard-state callbacks too (the
// processor replays the generated notes into outputKeyboardState from its timer), so they light
// the circles directly.
class ScaleRadialGraph : public RadialGraph,
                         private juce::ValueTree::Listener,
                         private juce::MidiKeyboardState::Listener,
                         private juce::AsyncUpdater,
                         private CorvalinAudioProcessor::SyncStateListener
{
public:
    explicit ScaleRadialGraph (CorvalinAudioProcessor& processor);
    ~ScaleRadialGraph() override;

    // Rebuilds set, angles, labels and colours from the active shared state.
    void updateFromState();

    // Empties highlightColours and returns every circle to the plain colour.
    void clearHighlightedNotes();

    // Shows these highlights. The main window's timer sets the sounding chord on every step of
    // the playhead: only circles whose colour changes repaint, the whole graph only when the
    // highlighted pitch classes do.
    void setHighlightColours (std::map<int, juce::Colour> colours);

    float getAngleForPitchClass (int pitchClass) const override;
    juce::Colour getLineColour() const override;
    juce::Colour getTextColour() const override;
    bool isPitchClassHighlighted (int pitchClass) const override;

    // Pitch class (0 to 11) -> colour of its circle; written by the hovered-row highlight and by
    // the main window's timer (the chord sounding now). Message thread.
    std::map<int, juce::Colour> highlightColours;

    // Set while the harmony editor is open: played notes are not shown then. Message thread.
    bool notesSuspended = false;

    static constexpr juce::uint32 plainCircleColour = 0xffb0b0b0;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleAsyncUpdate() override;
    void instanceSyncStateChanged() override;

    void attachToSharedState();
    void detachFromSharedState();
    void showHoveredRow();
    void applyHighlightColours(); // the circles' colours; repaints only circles that change

    CorvalinAudioProcessor& processor;
    juce::ValueTree temporaryState;
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback;
    std::unique_ptr<TreePropertyWatch> temporaryStateCallback;
    SharedState* listenedSharedState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleRadialGraph)
};
