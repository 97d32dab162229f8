/*
 * Names a pitch the way a scale would spell it: the intervals of a pitch set above its lowest
 * member are matched against four seven-note shapes, and the first shape that holds them all,
 * rooted on the lowest member's pitch class, supplies the name from noteSpellings. A set that is
 * empty, too large or fits no shape gets defaultNoteNames; a pitch outside the fitted shape gets
 * its noteNames text.
 */
#include "NoteSpelling.h"

#include "Constants.h"

#include <algorithm>

// Intervals above the root, ascending as std::includes needs; the row order is the order of trial,
// so a set that several shapes hold, such as { 0, 4, 7 }, takes the first.
const std::array<std::array<int, 7>, 4> scaleShapes { {
    { 0, 2, 4, 5, 7, 9, 11 },
    { 0, 2, 4, 6, 7, 9, 10 },
    { 0, 2, 3, 5, 7, 9, 10 },
    { 0, 1, 3, 5, 7, 8, 10 },
} };

// Indexed by shape, root pitch class and degree, each row using every letter once: [0][2][2] is
// "F#", the third degree of D in the first shape.
const std::array<std::array<std::array<juce::String, 7>, 12>, 4> noteSpellings { {
    {{ // major
        {{ "C", "D", "E", "F", "G", "A", "B" }},
        {{ "Db", "Eb", "F", "Gb", "Ab", "Bb", "C" }},
        {{ "D", "E", "F#", "G", "A", "B", "C#" }},
        {{ "Eb", "F", "G", "Ab", "Bb", "C", "D" }},
        {{ "E", "F#", "G#", "A", "B", "C#", "D#" }},
        {{ "F", "G", "A", "Bb", "C", "D", "E" }},
        {{ "F#", "G#", "A#", "B", "C#", "D#", "E#" }},
        {{ "G", "A", "B", "C", "D", "E", "F#" }},
        {{ "Ab", "Bb", "C", "Db", "Eb", "F", "G" }},
        {{ "A", "B", "C#", "D", "E", "F#", "G#" }},
        {{ "Bb", "C", "D", "Eb", "F", "G", "A" }},
        {{ "B", "C#", "D#", "E", "F#", "G#", "A#" }},
    }},
    {{ // acoustic
        {{ "C", "D", "E", "F#", "G", "A", "Bb" }},
        {{ "Db", "Eb", "F", "G", "Ab", "Bb", "Cb" }},
        {{ "D", "E", "F#", "G#", "A", "B", "C" }},
        {{ "Eb", "F", "G", "A", "Bb", "C", "Db" }},
        {{ "E", "F#", "G#", "A#", "B", "C#", "D" }},
        {{ "F", "G", "A", "B", "C", "D", "Eb" }},
        {{ "F#", "G#", "A#", "B#", "C#", "D#", "E" }},
        {{ "G", "A", "B", "C#", "D", "E", "F" }},
        {{ "Ab", "Bb", "C", "D", "Eb", "F", "Gb" }},
        {{ "A", "B", "C#", "D#", "E", "F#", "G" }},
        {{ "Bb", "C", "D", "E", "F", "G", "Ab" }},
        {{ "B", "C#", "D#", "E#", "F#", "G#", "A" }},
    }},
    {{ // Dorian
        {{ "C", "D", "Eb", "F", "G", "A", "Bb" }},
        {{ "C#", "D#", "E", "F#", "G#", "A#", "B" }},
        {{ "D", "E", "F", "G", "A", "B", "C" }},
        {{ "Eb", "F", "Gb", "Ab", "Bb", "C", "Db" }},
        {{ "E", "F#", "G", "A", "B", "C#", "D" }},
        {{ "F", "G", "Ab", "Bb", "C", "D", "Eb" }},
        {{ "F#", "G#", "A", "B", "C#", "D#", "E" }},
        {{ "G", "A", "Bb", "C", "D", "E", "F" }},
        {{ "Ab", "Bb", "Cb", "Db", "Eb", "F", "Gb" }},
        {{ "A", "B", "C", "D", "E", "F#", "G" }},
        {{ "Bb", "C", "Db", "Eb", "F", "G", "Ab" }},
        {{ "B", "C#", "D", "E", "F#", "G#", "A" }},
    }},
    {{ // Phrygian
        {{ "C", "Db", "Eb", "F", "G", "Ab", "Bb" }},
        {{ "C#", "D", "E", "F#", "G#", "A", "B" }},
        {{ "D", "Eb", "F", "G", "A", "Bb", "C" }},
        {{ "D#", "E", "F#", "G#", "A#", "B", "C#" }},
        {{ "E", "F", "G", "A", "B", "C", "D" }},
        {{ "F", "Gb", "Ab", "Bb", "C", "Db", "Eb" }},
        {{ "F#", "G", "A", "B", "C#", "D", "E" }},
        {{ "G", "Ab", "Bb", "C", "D", "Eb", "F" }},
        {{ "G#", "A", "B", "C#", "D#", "E", "F#" }},
        {{ "A", "Bb", "C", "D", "E", "F", "G" }},
        {{ "Bb", "Cb", "Db", "Eb", "F", "Gb", "Ab" }},
        {{ "B", "C", "D", "E", "F#", "G", "A" }},
    }},
} };

// One plain name per pitch class, used when no shape can spell the pitch.
const std::array<juce::String, 12> defaultNoteNames { "C", "C#", "D", "Eb", "E", "F",
                                                      "F#", "G", "Ab", "A", "Bb", "B" };

namespace
{
// Index of the first shape that holds every interval by an element of its own, or -1.
// intervals is sorted ascending, so a repeated interval needs a repeated shape element.
int findFittingShape (const int* intervals, size_t count)
{
    for (size_t shape = 0; shape < scaleShapes.size(); ++shape)
    {
        const auto& steps = scaleShapes[shape];
        // For a set { 60, 72 } the intervals are 0 and 0; no shape has two 0s, so the result is
        // -1.
        if (std::includes (steps.begin(), steps.end(), intervals, intervals + count))
            return static_cast<int> (shape);
    }

    return -1;
}
} // namespace

juce::String getNoteName (const std::set<int>& pitchSet, int pitch)
{
    const auto pitchClass = juce::negativeAwareModulo (pitch, 12);

    // Seven-note shapes cannot hold more than seven intervals; an empty set has no scale.
    if (pitchSet.empty() || pitchSet.size() > 7)
        return defaultNoteNames[(size_t) pitchClass];

    const auto lowest = *pitchSet.begin();
    const auto root = juce::negativeAwareModulo (lowest, 12);

    std::array<int, 7> intervals {};
    size_t count = 0;
    for (auto x : pitchSet)
        intervals[count++] = (int) juce::negativeAwareModulo ((juce::int64) x - lowest, (juce::int64) 12);
    // Folding can break the set's order: { 60, 67, 76 } gives 0, 7, 4, sorted here to 0, 4, 7.
    std::sort (intervals.begin(), intervals.begin() + (long) count);

    const auto shape = findFittingShape (intervals.data(), count);
    if (shape < 0)
        return defaultNoteNames[(size_t) pitchClass];

    const auto interval = (int) juce::negativeAwareModulo ((juce::int64) pitch - lowest, (juce::int64) 12);
    const auto& steps = scaleShapes[(size_t) shape];

    // Set { 62, 66, 69 } has intervals 0, 4, 7 and fits shape 0 with root 2; pitch 66 is interval
    // 4, degree 2, so the name is "F#".
    for (size_t degree = 0; degree < steps.size(); ++degree)
        if (steps[degree] == interval)
            return noteSpellings[(size_t) shape][(size_t) root][degree];

    // The pitch need not be in the set: with { 60, 64, 67 } and pitch 61, interval 1 is no step of
    // the shape, so "C#/Db" comes back.
    return noteNames[pitchClass];
}
