/*
 * Small helpers over the fixed-capacity note, word and melody lists: duration sums, a content
 * length that skips long rest words, the one-word rest placeholder, flattening into play order,
 * trimming silent words and velocity shaping. shapeVelocities makes three passes over one list of
 * pointers: it gathers the sounding notes and one-division rests between any leading and trailing
 * long rest word, gives each note a base velocity, then lifts local peaks.
 */
#include "MelodyTypes.h"

#include <array>

bool holdsSoundingNote (const MelodyWord& word)
{
    for (const auto& note : word)
        if (! note.isRest())
            return true;
    return false;
}

int totalDuration (const MelodyWord& word)
{
    int total = 0;
    for (const auto& note : word)
        total += note.duration;
    return total;
}

int totalDuration (const Melody& melody)
{
    int total = 0;
    for (const auto& word : melody)
        total += totalDuration (word);
    return total;
}

// Example: words {rest 4}, {note 2, rest 1}, {note 1} give 2 + 1 + 1 = 4, because the
// four-division rest word is skipped.
int contentLength (const Melody& melody)
{
    int total = 0;
    for (const auto& word : melody)
        if (! isLongRestWord (word))
            total += totalDuration (word);
    return total;
}

Melody makeRestPlaceholder()
{
    return { makeRestWord (1) };
}

bool isRestPlaceholder (const Melody& melody)
{
    // The single rest may have any duration, so a melody that is only a long gap also counts as
    // the placeholder.
    return melody.size() == 1 && isRestWord (melody[0]);
}

MelodyNotes flattenMelody (const Melody& melody)
{
    MelodyNotes notes;
    for (const auto& word : melody)
        for (const auto& note : word)
            notes.push_back (note);
    return notes;
}

void trimRestWords (Melody& melody, bool bothEnds)
{
    if (bothEnds)
        while (! melody.empty() && ! holdsSoundingNote (melody.front()))
            melody.erase (0);

    while (! melody.empty() && ! holdsSoundingNote (melody.back()))
        melody.pop_back();
}

void appendRestWord (Melody& melody, int length)
{
    melody.push_back (makeRestWord (length));
}

void shapeVelocities (Melody& melody)
{
    const int wordCount = melody.size();
    // Only one long rest word is skipped at each end. A melody of a single long rest word gives
    // first 1 and last 0, so nothing is gathered.
    const int first = (wordCount > 0 && isLongRestWord (melody[0])) ? 1 : 0;
    const int last = (wordCount > 0 && isLongRestWord (melody.back())) ? wordCount - 1 : wordCount;

    std::array<MelodyNote*, (size_t) MelodyNotes::capacity()> events {};
    int eventCount = 0;

    for (int w = first; w < last; ++w)
        for (auto& note : melody[w])
            if (! note.isRest() || note.duration == 1)
                events[(size_t) eventCount++] = &note;

    for (int i = 0; i < eventCount; ++i)
    {
        auto& note = *events[(size_t) i];
        if (note.isRest())
            continue;

        const bool isLast = i == eventCount - 1;
        const bool beforeRest = ! isLast && events[(size_t) i + 1]->isRest();
        // Example: durations 1, 1, rest 1, 1 give 70, then 90 before the separator, then 90 on the
        // last note.
        note.velocity = (note.duration >= 2 || isLast || beforeRest) ? 90 : 70;
    }

    // Peaks are judged on pitches only, so the order of this pass does not matter.
    for (int i = 0; i < eventCount; ++i)
    {
        auto& note = *events[(size_t) i];
        if (note.isRest())
            continue;

        const MelodyNote* earlier = nullptr;
        for (int j = i - 1; j >= 0 && earlier == nullptr; --j)
            if (! events[(size_t) j]->isRest())
                earlier = events[(size_t) j];

        const MelodyNote* later = nullptr;
        for (int j = i + 1; j < eventCount && later == nullptr; ++j)
            if (! events[(size_t) j]->isRest())
                later = events[(size_t) j];

        // A peak is strictly higher than the nearest sounding note on each side, with rests
        // skipped. The first note can never be one; the last can. Example: pitches 60, 64, 62 give
        // 64 a velocity of 105.
        if (earlier != nullptr && earlier->pitch < note.pitch
            && (later == nullptr || later->pitch < note.pitch))
            note.velocity = 105;
    }
}
