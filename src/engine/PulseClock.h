#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// What the pulse search needs to know of a list of onsets: worked out once when the list
// changes, not in every block.
struct PulseOnsetRange
{
    double lowest = 0.0, highest = 0.0;
    bool finite = false;    // every onset is a finite number (an empty list is not)
    bool ascending = false; // finite and in rising order, as the swing patterns make them

    static PulseOnsetRange of (const std::vector<double>& onsets)
    {
        PulseOnsetRange range;
        if (onsets.empty())
            return range;

        range.lowest = range.highest = onsets.front();
        range.finite = true;
        range.ascending = true;
        for (size_t i = 0; i < onsets.size(); ++i)
        {
            const auto onset = onsets[i];
            range.lowest = std::min (range.lowest, onset);
            range.highest = std::max (range.highest, onset);
            range.finite = range.finite && std::isfinite (onset);
            range.ascending = range.ascending && (i == 0 || onsets[i - 1] <= onset);
        }
        range.ascending = range.ascending && range.finite;
        return range;
    }
};

// A beat's length in samples and its inverse, divided out again only when the tempo or the
// sample rate changes: most blocks play on at the tempo of the one before.
struct BeatLength
{
    double samplesPerBeat = 1.0, beatsPerSample = 1.0;

    // tempo in beats per minute and sampleRate, both finite and above zero
    void follow (double tempo, double sampleRate) noexcept
    {
        if (tempo == followedTempo && sampleRate == followedSampleRate)
            return;
        followedTempo = tempo;
        followedSampleRate = sampleRate;
        samplesPerBeat = 60.0 / tempo * sampleRate;
        beatsPerSample = 1.0 / samplesPerBeat;
    }

private:
    double followedTempo = 0.0, followedSampleRate = 0.0;
};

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
    // [blockStart, blockStart + blockSize), in time order when the onsets rise.
    template <typename Visitor>
    void forEachPulse (std::int64_t blockStart, int blockSize, const std::vector<double>& onsets, Visitor&& visit) const
    {
        if (samplesPerBeat > 0.0)
            forEachPulse (blockStart, blockSize, onsets, PulseOnsetRange::of (onsets), 1.0 / samplesPerBeat, visit);
    }

    // The same, with the onsets' range and 1 / samplesPerBeat worked out beforehand (they must
    // be those of `onsets` and of this clock).
    template <typename Visitor>
    void forEachPulse (std::int64_t blockStart, int blockSize, const std::vector<double>& onsets,
                       const PulseOnsetRange& range, double beatsPerSample, Visitor&& visit) const
    {
        if (onsets.empty() || blockSize <= 0 || ! (samplesPerBeat > 0.0))
            return;

        // Which beats and onsets are looked at is only a filter with margins: whether a pulse
        // belongs to the block is decided by sampleOf. So the inverse serves the filter.
        const auto startBeat = anchorBeat + (double) (blockStart - anchorSample) * beatsPerSample;
        const auto endBeat = startBeat + (double) blockSize * beatsPerSample;
        // Beats this far out are millions of years into a song; they play nothing rather than
        // overflow the beat numbers below.
        constexpr double farthestBeat = 1.0e15;
        if (! (std::abs (startBeat) < farthestBeat && std::abs (endBeat) < farthestBeat))
            return;

        // A pulse of the block lies within a fraction of a sample of its beats (sampleOf's
        // bias); two samples of margin leave rounding far behind. Beats outside need no
        // sample position: most blocks have no pulse at all.
        const auto margin = 2.0 * beatsPerSample;
        const auto low = startBeat - margin, high = endBeat + margin;

        const auto visitIfInBlock = [&] (double beat, size_t index)
        {
            const auto offset = sampleOf (beat) - blockStart;
            if (offset >= 0 && offset < blockSize)
                visit ((int) offset, (int) index, beat);
        };

        if (range.ascending && range.lowest >= 0.0 && range.highest < 1.0)
        {
            // Rising onsets within one beat, as every swing pattern has them: walk the pulses
            // in time order from the first at or after `low` to the last at or before `high`.
            auto k = floorToInt (low);
            const auto lastK = floorToInt (high);
            auto i = (size_t) (std::lower_bound (onsets.begin(), onsets.end(), low - (double) k) - onsets.begin());
            for (; k <= lastK; ++k, i = 0)
            {
                for (; i < onsets.size(); ++i)
                {
                    const auto beat = (double) k + onsets[i];
                    if (beat > high)
                        return;
                    if (beat >= low)
                        visitIfInBlock (beat, i);
                }
            }
            return;
        }

        // Any other onsets (none of the swing patterns): the beats around the block, from
        // the block's exact beats.
        const auto firstBeat = floorToInt (std::clamp (beatAt (blockStart), -farthestBeat, farthestBeat)) - 1;
        const auto lastBeat = floorToInt (std::clamp (beatAt (blockStart + blockSize), -farthestBeat, farthestBeat)) + 1;

        // Only the beats k with some k + onset inside [low, high] can hold one.
        auto fromBeat = firstBeat, toBeat = lastBeat;
        if (range.finite)
        {
            fromBeat = std::max (firstBeat, floorToInt (std::max (low - range.highest, -farthestBeat)));
            toBeat = std::min (lastBeat, floorToInt (std::min (high - range.lowest, farthestBeat)));
        }

        for (auto k = fromBeat; k <= toBeat; ++k)
        {
            for (size_t i = 0; i < onsets.size(); ++i)
            {
                const auto beat = (double) k + onsets[i];
                if (! (beat >= low && beat <= high)) // a NaN onset never plays
                    continue;
                visitIfInBlock (beat, i);
            }
        }
    }

private:
    // floor for the beat numbers above, which are far inside the range of a 64-bit integer;
    // inline, where std::floor is a library call on the baseline instruction set.
    static std::int64_t floorToInt (double x)
    {
        const auto truncated = (std::int64_t) x;
        return truncated - (std::int64_t) ((double) truncated > x);
    }
};
