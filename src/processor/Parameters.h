#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

// Raw, non-owning pointers to every host parameter of one instance. Filled once by
// createParameterLayout; the parameter objects belong to the juce::AudioProcessor that the
// layout is handed to, so the pointers stay valid for that processor's whole life.
struct Parameters
{
    static constexpr int numDivisionPitchParameters = 64;

    juce::AudioParameterInt* corvalinDensity = nullptr;
    juce::AudioParameterBool* instanceMute = nullptr;
    juce::AudioParameterInt* corvalinNovelty = nullptr;
    juce::AudioParameterInt* corvalinRhythmicTension = nullptr;
    juce::AudioParameterInt* corvalinRangeBottom = nullptr;
    juce::AudioParameterInt* corvalinRangeTop = nullptr;
    juce::AudioParameterInt* velocityRangeBottom = nullptr;
    juce::AudioParameterInt* velocityRangeTop = nullptr;
    juce::AudioParameterInt* melodyRangeBottom = nullptr;
    juce::AudioParameterInt* melodyRangeTop = nullptr;
    juce::AudioParameterInt* phraseNovelty = nullptr;
    juce::AudioParameterInt* syllableLength = nullptr;
    juce::AudioParameterInt* wordsPerPhraseMin = nullptr;
    juce::AudioParameterInt* wordsPerPhraseMax = nullptr;
    juce::AudioParameterInt* minPhraseSpacing = nullptr;
    juce::AudioParameterChoice* output = nullptr;
    juce::AudioParameterChoice* phraseMode = nullptr;
    juce::AudioParameterBool* generate = nullptr;
    std::array<juce::AudioParameterFloat*, numDivisionPitchParameters> divisionPitch {};
};

enum class ParameterKind { integer, boolean, choice };

// The 18 named parameters in host order. Choices and booleans count as integers 0 .. n - 1.
struct NamedParameterInfo
{
    const char* id;
    const char* name;
    ParameterKind kind;
    int minValue;
    int maxValue;
    int defaultValue;
};

constexpr int numNamedParameters = 18;
const std::array<NamedParameterInfo, numNamedParameters>& getNamedParameterInfo();

// Range of the parameter with this id in its own units (a division pitch: 0 to 1). False for
// ids that are not ours.
bool getParameterRange (const juce::String& parameterId, float& minValue, float& maxValue);

// Default of the parameter with this id in its own units (a choice: its index); none for ids
// that are not ours.
std::optional<float> getParameterDefault (const juce::String& parameterId);

// Builds the 82 host parameters in host order (the order is part of saved host projects and
// automation: never reorder) and stores each one's pointer in `parameters`.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (Parameters& parameters);

// "divisionPitch" followed by divisionIndex + 1: index 0 names the first division's parameter.
juce::String getDivisionPitchParameterId (int divisionIndex);
