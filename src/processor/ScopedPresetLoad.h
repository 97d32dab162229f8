#pragma once

#include <juce_core/juce_core.h>

class CorvalinAudioProcessor;
class SharedState;

// Held around a preset load: processing pauses and the preset's own writes do not mark the
// setting as changed.
class ScopedPresetLoad
{
public:
    ScopedPresetLoad (CorvalinAudioProcessor& processor, SharedState& state, const juce::String& presetName);
    ~ScopedPresetLoad();

private:
    CorvalinAudioProcessor& processor;
    SharedState& state;
    juce::String presetName;

    JUCE_DECLARE_NON_COPYABLE (ScopedPresetLoad)
};
