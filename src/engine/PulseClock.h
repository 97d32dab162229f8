#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Where the pulses of the rhythmic cycle fall in a block. A pulse sits at beat k + onset; its
// sample is anchorSample + floor((beat - anchorBeat) * samplesPerBeat), computed in double
// precision from a 64-bit anchor so that the grid does not drift however long it runs.
struct PulseClock
{
    double anchorBeat = 0.0;
    std::int64_t anchorSample = 0;
    double samplesPerBeat = 1.0;

    double beatAt (std::int64_t sample) const
    {
        return anchorBeat + (double) (sample - anchorSample) / samplesPerBeat;
    }

    std::int64_t sampleOf (double beat) const
    {
        // The small bias keeps a pulse that lands exactly on a sample from slipping to the one
        // before through rounding (here or in a host's beat position).
        return anchorSample + (std::int64_t) std::floor ((beat - anchorBeat) * samplesPerBeat + 1.0e-4);
    }

    // Calls visit (offsetInBlock, pulseIndex, beat) for every pulse in
    // [blockStart, blockStart + blockSize), in time order.
    template <typename Visitor>
    void forEachPulse (std::int64_t blockStart, int blockSize, const std::vector<double>& onsets, Visitor&& visit) const
    {
        if (onsets.empty() || blockSize <= 0 || ! (samplesPerBeat > 0.0))
            return;

        const auto startBeat = beatAt (blockStart);
        const auto endBeat = beatAt (blockStart + blockSize);
        const auto firstBeat = (std::int64_t) std::floor (startBeat) - 1;
        const auto lastBeat = (std::int64_t) std::floor (endBeat) + 1;
        // A pulse of the block lies within a fraction of a sample of its beats (sampleOf's
        // bias); two samples of margin leave rounding far behind. Beats outside need no
        // sample position: most blocks have no pulse at all.
        const auto margin = 2.0 / samplesPerBeat;
        const auto low = startBeat - margin, high = endBeat + margin;

        // Only the beats k with some k + onset inside [low, high] can hold one.
        auto minOnset = onsets.front(), maxOnset = onsets.front();
        for (auto onset : onsets)
        {
            minOnset = std::min (minOnset, onset);
            maxOnset = std::max (maxOnset, onset);
        }
        auto fromBeat = firstBeat, toBeat = lastBeat;
        if (std::isfinite (minOnset) && std::isfinite (maxOnset))
        {
            fromBeat = std::max (firstBeat, (std::int64_t) std::floor (low - maxOnset));
            toBeat = std::min (lastBeat, (std::int64_t) std::floor (high - minOnset));
        }

        for (auto k = fromBeat; k <= toBeat; ++k)
        {
            for (size_t i = 0; i < onsets.size(); ++i)
            {
                const auto beat = (double) k + onsets[i];
                if (beat < low || beat > high)
                    continue;
                const auto offset = sampleOf (beat) - blockStart;
                if (offset >= 0 && offset < blockSize)
                    visit ((int) offset, (int) i, beat);
            }
        }
    }
};
