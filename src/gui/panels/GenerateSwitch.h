#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sets the "generate" parameter as one complete host gesture, so hosts record the change.
// Does nothing when it already holds that state. Message thread.
void setGenerate (juce::RangedAudioParameter& generate, bool on);

// The user's own switch of output or phrase mode unfreezes: generation starts again.
inline void switchGenerateOn (juce::RangedAudioParameter& generate) { setGenerate (generate, true); }

// "generate" counts as on from a raw value of 0.5 up.
bool isGenerateOn (const juce::RangedAudioParameter& generate);
