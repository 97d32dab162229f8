#pragma once

#include <cstdint>

#include <juce_audio_processors/juce_audio_processors.h>

// What a block reads of the host's transport, filled once per block on the audio thread from
// whatever the host hands over: a JUCE play head, or a CLAP transport without the detour
// through JUCE's whole PositionInfo.
struct HostPosition
{
    double bpm = 0.0;         // when hasBpm
    double ppq = 0.0;         // when hasPpq: the song position in quarter notes
    std::int64_t samples = 0; // when hasSamples: the song position in samples
    bool hasBpm = false, hasPpq = false, hasSamples = false;
    bool playing = false, recording = false;

    static HostPosition from (const juce::AudioPlayHead::PositionInfo& info) noexcept
    {
        HostPosition position;
        if (const auto bpm = info.getBpm())
        {
            position.bpm = *bpm;
            position.hasBpm = true;
        }
        if (const auto ppq = info.getPpqPosition())
        {
            position.ppq = *ppq;
            position.hasPpq = true;
        }
        if (const auto samples = info.getTimeInSamples())
        {
            position.samples = *samples;
            position.hasSamples = true;
        }
        position.playing = info.getIsPlaying();
        position.recording = info.getIsRecording();
        return position;
    }
};
