#pragma once

#include "support/EngineFixture.h"
#include "support/MelodyTestAccess.h"
#include "music/Identifiers.h"

#include <cmath>
#include <vector>

namespace melodytest
{
// One note of channel 2 as heard: the division it starts on (counted from the start of
// playback) and the division its note-off falls on.
struct HeardNote
{
    int start = 0;
    int end = -1;
    int pitch = 0;
    int velocity = 0;
};

// An engine playing the melody output on 16 straight divisions at 120 bpm, 44.1 kHz:
// one division every 5512.5 samples.
struct MelodyRun : EngineFixture
{
    static constexpr double samplesPerDivision = 5512.5;
    static constexpr int blockSize = 512;

    explicit MelodyRun (int phraseMode, unsigned seed = 1)
    {
        setUpGrid ("16", "1111", "(2)x8");
        setTreeProperty (IDs::melodyOutput, true);
        setParameter (parameters.phraseMode, (float) phraseMode);
        engine->setRandomSeed (seed);
        runBlock (blockSize); // hands the grid to the engine
    }

    void startPlaying()
    {
        start();
        startTime = position;
    }

    void runDivisions (int divisions)
    {
        runSamples ((std::int64_t) std::ceil (divisions * samplesPerDivision), blockSize);
    }

    int divisionAt (std::int64_t time) const
    {
        return (int) std::llround ((double) (time - startTime) / samplesPerDivision);
    }

    // Channel 2 notes heard since `from` (an absolute sample time).
    std::vector<HeardNote> heardNotes (std::int64_t from = 0) const
    {
        std::vector<HeardNote> notes;
        for (const auto& e : events)
        {
            if (e.time < from || e.message.getChannel() != 2)
                continue;
            if (e.message.isNoteOn())
                notes.push_back ({ divisionAt (e.time), -1, e.message.getNoteNumber(), e.message.getVelocity() });
            else if (e.message.isNoteOff())
                for (auto& n : notes)
                    if (n.end < 0 && n.pitch == e.message.getNoteNumber())
                    {
                        n.end = divisionAt (e.time);
                        break;
                    }
        }
        return notes;
    }

    // Groups notes into phrases: inside a phrase two onsets are at most three divisions apart
    // (a two-division syllable and a separator); between phrases the rest is at least three.
    static std::vector<std::vector<HeardNote>> phrases (const std::vector<HeardNote>& notes)
    {
        std::vector<std::vector<HeardNote>> result;
        for (const auto& n : notes)
        {
            if (result.empty() || n.start - result.back().back().start >= 4)
                result.emplace_back();
            result.back().push_back (n);
        }
        return result;
    }

    MelodyTestAccess access { *engine };
    std::int64_t startTime = 0;
};
} // namespace melodytest
