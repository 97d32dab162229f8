#pragma once

#include "Parameters.h"

// MPE output settings kept on the parameter tree. No control writes them; they only come from
// stored documents: a project's restore brings back its own, a preset load keeps the instance's.
struct MpeSettings
{
    bool upperZone = false;
    int memberChannels = 15;
    double pitchBendRange = 48.0;
};

// The parameter tree of one instance. Its "Parameters" tree also carries the instance's own
// settings that are not host parameters (output choice, grid patterns, colour scheme, MPE ...)
// as root properties. Message thread only, like every juce::ValueTree.
class APVTS : public juce::AudioProcessorValueTreeState
{
public:
    static inline const juce::Identifier stateType { "Parameters" };
    static constexpr double defaultPitchBendRange = 2.0;
    static constexpr double maxPitchBendRange = 96.0;

    // Builds the parameters into `processor` (which then owns them), no undo manager.
    APVTS (juce::AudioProcessor& processor, ParameterLayout layout);
    APVTS (juce::AudioProcessor& processor, Parameters& parameters);

    // Replaces the state like replaceState, except that a parameter the new state does not list
    // keeps its current value: JUCE 7.0.5's replaceState adds an entry for it without a value,
    // which sets it to its default. Adds the missing "PARAM" children to newState. Every load
    // (host state, presets) goes through here.
    void replaceStateKeepingUnlistedParameters (juce::ValueTree newState);

    // "colourScheme", "BurntOrange" when absent.
    juce::String getColourScheme() const;

    // Member channels outside 1..15 and bend ranges outside (0, 96] read as the defaults.
    MpeSettings getMpeSettings() const { return readMpeSettings (state); }

    // "pitchBendRange": the channel pitch-bend range in semitones used outside MPE.
    double getPitchBendRange() const { return readPitchBendRange (state); }

    // The same readings of any "Parameters" tree, such as a document's before it is loaded.
    static MpeSettings readMpeSettings (const juce::ValueTree& parameters);
    static double readPitchBendRange (const juce::ValueTree& parameters);
};
