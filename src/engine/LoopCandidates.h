#pragma once

#include <algorithm>
#include <vector>

// The notes the accompaniment loop may roll for a division: every note of the range whose pitch
// class is in the division's chord, grouped by pitch class in the chord's order, each group
// ascending (a class listed twice gives its group twice). A roll needs only how many there are
// and which one it drew, so they are counted and indexed in place, never listed. Any thread.
class LoopCandidates
{
public:
    // rangeA and rangeB: the two ends of the range in either order; clamped to 0-127.
    LoopCandidates (const std::vector<int>& chordToUse, int rangeA, int rangeB) noexcept
        : chord (chordToUse),
          bottom (std::max (0, std::min (rangeA, rangeB))),
          top (std::min (127, std::max (rangeA, rangeB)))
    {
    }

    int count() const noexcept
    {
        int total = 0;
        for (auto pitchClass : chord)
            total += groupSize (pitchClass);
        return total;
    }

    // The index-th candidate, 0 <= index < count(); -1 outside.
    int at (int index) const noexcept
    {
        if (index < 0)
            return -1;
        for (auto pitchClass : chord)
        {
            const auto size = groupSize (pitchClass);
            if (index < size)
                return lowestOfClass (pitchClass) + 12 * index;
            index -= size;
        }
        return -1;
    }

private:
    int lowestOfClass (int pitchClass) const noexcept { return bottom + (pitchClass - bottom % 12 + 12) % 12; }

    int groupSize (int pitchClass) const noexcept
    {
        if (pitchClass < 0 || pitchClass > 11)
            return 0;
        const auto lowest = lowestOfClass (pitchClass);
        return lowest > top ? 0 : (top - lowest) / 12 + 1;
    }

    const std::vector<int>& chord;
    int bottom, top;
};
