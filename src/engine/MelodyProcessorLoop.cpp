// The accompaniment loop: one note per division of the cycle on MIDI channel 1.
#include "engine/MelodyProcessor.h"

#include "engine/LoopCandidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace
{
// Indices outside the vector, negatives included, read as false, so a pattern shorter than the
// cycle leaves the remaining divisions unflagged.
bool flagAt (const std::vector<bool>& flags, int index)
{
    return index >= 0 && index < (int) flags.size() && flags[(size_t) index];
}
} // namespace

// Plays the division at loopDivision, then advances it and wraps it at the chord count; with no
// chords nothing plays and loopDivision stays where it is.
void MelodyProcessor::playLoopPulse (int offset)
{
    const auto count = (int) chordSequence.size();
    if (count == 0)
        return;

    // If the division count has shrunk since the last pulse, loopDivision could point past the
    // end; restarting at 0 keeps d a valid index.
    if (loopDivision >= count || loopDivision < 0)
        loopDivision = 0;
    const auto d = loopDivision;

    // loopNotes is redrawn whenever its length differs from the chord count, for example after it
    // was cleared. Each division gets a random candidate, which is -1 where the chord offers none.
    // divisionNotes is set to all rests only when it is empty, so a recorded pattern is not
    // overwritten here.
    if ((int) loopNotes.size() != count)
    {
        loopNotes.resize ((size_t) count);
        if (divisionNotes.empty())
            divisionNotes.assign ((size_t) count, -1);
        for (int i = 0; i < count; ++i)
            loopNotes[(size_t) i] = randomCandidate (i);
    }

    if (! frozen.load())
        playGeneratedDivision (d, offset);
    else
        playFrozenDivision (d, offset);

    // Example: with 4 divisions, loopDivision 3 plays division 3 and then becomes 0.
    loopDivision = (loopDivision + 1) % count;
}

// Decides whether division d sounds and which note it plays, then plays it and records it in
// divisionNotes, which the frozen path later replays.
void MelodyProcessor::playGeneratedDivision (int d, int offset)
{
    // On the first generated pulse after frozen playback, the loop resumes from the frozen
    // pattern. Rests are refilled with fresh candidates where the chord has any. The forced pulses
    // are then redrawn.
    if (lastFrozenLoop)
    {
        loopNotes.assign (divisionNotes.begin(), divisionNotes.end());
        for (int i = 0; i < (int) loopNotes.size(); ++i)
        {
            auto& note = loopNotes[(size_t) i];
            if (note >= 0 && note <= 127)
                continue;
            if (const auto candidate = randomCandidate (i); candidate >= 0)
                note = candidate;
        }
        lastFrozenLoop = false;
        applyRhythmicTension (claveOnsets);
    }

    // The forced pulses are redrawn once per cycle, at its first division.
    if (d == 0)
        applyRhythmicTension (claveOnsets);

    // A forced pulse always sounds, and the forced pattern repeats modulo its own length.
    // Otherwise density is a percent chance: with density 30 the pulse sounds when the roll 0..99
    // is below 30, so about 30 pulses in 100.
    bool sounds = ! forcedPulses.empty() && forcedPulses[(size_t) (d % (int) forcedPulses.size())];
    if (! sounds)
        sounds = random.nextInt (0, 99) < cache.corvalinDensity.load();

    // A muted, unsounded or unfilled division is recorded as a rest, so a later freeze replays
    // silence there.
    if (flagAt (mutedColumns, d) || ! sounds || d >= (int) loopNotes.size())
    {
        writeDivisionNote (d, -1);
        return;
    }

    const auto velocity = loopVelocity (d);
    auto& note = loopNotes[(size_t) d];

    // The exchange reads the one-shot pitch and resets it to -1 in one step, so only this pulse
    // uses it. Only the first 64 divisions have a slot.
    const auto oneShot = d < 64 ? oneShotDivisionPitch[(size_t) d].exchange (-1.0f) : -1.0f;
    if (oneShot >= 0.0f)
    {
        note = noteSelectedBy (oneShot, d);
    }
    else if (random.nextInt (0, 99) < cache.corvalinNovelty.load())
    {
        // Novelty is a percent chance that a fresh candidate replaces the stored note; otherwise
        // the division repeats the note it played last cycle.
        if (const auto candidate = randomCandidate (d); candidate >= 0)
            note = candidate;
    }

    // A stored note outside 0..127 (a rest, or no candidate) gets one more draw. If the chord
    // still offers none, the division is recorded as a rest.
    if (note < 0 || note > 127)
    {
        note = randomCandidate (d);
        if (note < 0 || note > 127)
        {
            writeDivisionNote (d, -1);
            return;
        }
    }

    // The report carries the note's position in the division's note list as a value between 0 and
    // 1, the same value that noteSelectedBy turns back into this note.
    strikeLoopNote (note, velocity, d, offset);
    writeDivisionNote (d, note);
    pitchReportQueue.tryEnqueue (DivisionPitchReport { d, getDivisionPitchValue (d, note) });
}

// Replays the recorded pattern. Setting lastFrozenLoop makes the next generated pulse resume from
// this pattern.
void MelodyProcessor::playFrozenDivision (int d, int offset)
{
    lastFrozenLoop = true;

    const bool inside = d < (int) divisionNotes.size();
    if (inside && divisionNotes[(size_t) d] == -1)
        return;

    // For divisions below 64, the note comes from the division's pitch value through its note
    // list, so changing that value moves the frozen note. Higher divisions play the recorded note
    // as it is. If neither applies, note stays -1 and nothing plays.
    int note = -1;
    if (d < 64)
        note = noteSelectedBy (divisionPitchCache[(size_t) d].load(), d);
    else if (inside)
        note = divisionNotes[(size_t) d];

    if (note >= 0 && note <= 127)
        strikeLoopNote (note, loopVelocity (d), d, offset);
}

void MelodyProcessor::strikeLoopNote (int note, int velocity, int division, int offset)
{
    if (note == tiedLoopNote)
        pendingLoopNoteOff = -1; // tied into a note of the same pitch: it simply goes on sounding
    else
        addGeneratedNoteOn (1, note, velocity, offset);

    // These let the next pulse's handler end the note or tie it, depending on the tie pattern for
    // this division.
    heldLoopNote = note;
    heldLoopNoteDivision = division;
}

// Accented divisions take the larger end of the velocity range, others the smaller, in whichever
// order automation left the ends. Example: bottom 100 and top 60 give 100 when accented and 60
// otherwise. The result is clamped to 0..127.
int MelodyProcessor::loopVelocity (int division) const
{
    const auto bottom = cache.velocityRangeBottom.load();
    const auto top = cache.velocityRangeTop.load();
    const auto velocity = flagAt (accentPattern, division) ? std::max (bottom, top) : std::min (bottom, top);
    return juce::jlimit (0, 127, velocity);
}

// Draws uniformly from the candidates of the division's chord within the range. Returns -1 for a
// division outside the chord sequence.
int MelodyProcessor::randomCandidate (int division)
{
    if (division < 0 || division >= (int) chordSequence.size())
        return -1;

    // Automation can cross the two ends of the range; read them in order.
    const auto a = cache.corvalinRangeBottom.load();
    const auto b = cache.corvalinRangeTop.load();
    const LoopCandidates candidates { chordSequence[(size_t) division], a, b };
    const auto count = candidates.count();
    if (count == 0)
        return -1; // no draw: the next roll stays where it was
    return candidates.at (random.nextInt (0, count - 1));
}

// Grows divisionNotes with rests when needed, so any skipped divisions between the old end and
// this one stay silent.
void MelodyProcessor::writeDivisionNote (int division, int note)
{
    if (division >= (int) divisionNotes.size())
        divisionNotes.resize ((size_t) division + 1, -1);
    divisionNotes[(size_t) division] = note;
}

void MelodyProcessor::applyRhythmicTension (const std::vector<bool>& onsets)
{
    drawRhythmicTension (onsets, cache.corvalinRhythmicTension.load(), random, forcedPulses);
}

// Starts from the onsets. Each onset that wins its tension-percent roll moves to a neighbour, with
// the cycle wrapping around: it goes toward the free side, or to a random side when both are free.
// Decisions read forcedPulses as already changed, so earlier moves affect later ones. Example:
// onsets at 0 and 1 of 4; moving 0 finds 3 free and 1 set, so 3 is set and 0 cleared.
void MelodyProcessor::drawRhythmicTension (const std::vector<bool>& onsets, int tension, EngineRandom& random,
                                           std::vector<bool>& forcedPulses)
{
    forcedPulses.assign (onsets.begin(), onsets.end());

    const auto n = (int) onsets.size();

    for (int i = 0; i < n; ++i)
    {
        if (! onsets[(size_t) i] || random.nextInt (0, 99) >= tension)
            continue;

        const auto prev = (i + n - 1) % n;
        const auto next = (i + 1) % n;
        const bool prevSet = forcedPulses[(size_t) prev];
        const bool nextSet = forcedPulses[(size_t) next];

        if (prevSet && ! nextSet)
            forcedPulses[(size_t) next] = true;
        else if (! prevSet && nextSet)
            forcedPulses[(size_t) prev] = true;
        else if (! prevSet && ! nextSet)
            forcedPulses[(size_t) (random.nextInt (0, 1) == 1 ? next : prev)] = true;

        // The onset is cleared in every case, so when both neighbours already sound the pulse
        // disappears instead of moving; a single onset always disappears once it wins its roll.
        forcedPulses[(size_t) i] = false;
    }
}

//==============================================================================
namespace
{
// Every note from 24 to 108 whose pitch class is in the chord, ascending; a pitch class listed
// twice gives its notes twice. Walks the octaves and, in each, the chord's classes in order,
// so it visits only the notes it keeps and needs no sort.
template <typename Chord>
void appendChordNotes (const Chord& chord, std::vector<int>& out)
{
    // Counts how often each class appears in the chord, capped at 255 so the 8-bit counter cannot
    // wrap; classes outside 0..11 are ignored.
    std::array<std::uint8_t, 12> times {};
    for (auto pitchClass : chord)
        if (pitchClass >= 0 && pitchClass < 12 && times[(size_t) pitchClass] < 255)
            ++times[(size_t) pitchClass];

    // Because present lists the classes in ascending order, the notes come out ascending within
    // each octave.
    std::array<int, 12> present {};
    int presentCount = 0;
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        if (times[(size_t) pitchClass] > 0)
            present[(size_t) presentCount++] = pitchClass;

    constexpr int lowest = 24, highest = 108; // lowest is a C, so a note's class is note % 12
    for (int octave = lowest; octave <= highest; octave += 12)
    {
        // In the last octave only class 0 fits. Example: classes {0,4,7} give 24, 28, 31, ... 96,
        // 100, 103, 108, which is 22 notes.
        for (int k = 0; k < presentCount && octave + present[(size_t) k] <= highest; ++k)
        {
            const auto pitchClass = present[(size_t) k];
            for (int i = times[(size_t) pitchClass]; i > 0; --i)
                out.push_back (octave + pitchClass);
        }
    }
}
} // namespace

// Keeps at least maxDivisionNoteLists lists and never shrinks the vector. Reserving before
// clearing means a refill that fits the room needs no new memory. Lists beyond the chord count are
// left empty.
void MelodyProcessor::buildDivisionNoteLists (const std::vector<std::vector<int>>& chords,
                                              std::vector<std::vector<int>>& lists)
{
    const auto count = chords.size();
    if (lists.size() < std::max<size_t> (count, maxDivisionNoteLists))
        lists.resize (std::max<size_t> (count, maxDivisionNoteLists));

    for (size_t i = 0; i < lists.size(); ++i)
    {
        auto& list = lists[i];
        list.reserve (divisionNoteListRoom);
        list.clear();
        if (i < count)
            appendChordNotes (chords[i], list);
    }
}

void MelodyProcessor::rebuildDivisionNoteLists()
{
    buildDivisionNoteLists (chordSequence, divisionNoteLists);
    // divisionNoteListCount records how many lists belong to the current chords; divisionNoteList
    // refuses any division beyond it.
    divisionNoteListCount = (int) chordSequence.size();
}

const std::vector<int>* MelodyProcessor::divisionNoteList (int division) const
{
    if (division < 0 || division >= (int) chordSequence.size() || division >= divisionNoteListCount)
        return nullptr;
    return &divisionNoteLists[(size_t) division];
}

// Uses the built list when there is one, otherwise builds the notes straight from the chord.
void MelodyProcessor::getDivisionNotes (int division, std::vector<int>& out) const
{
    out.clear();
    if (division < 0 || division >= (int) chordSequence.size())
        return;

    if (const auto* list = divisionNoteList (division))
    {
        out.assign (list->begin(), list->end());
        return;
    }

    appendChordNotes (chordSequence[(size_t) division], out);
}

// Returns the centre of the note's slot in the list. The slot is the first exact match, or else
// the nearest note, with the earliest one winning ties. Example: index 5 of 22 gives 5.5/22, about
// 0.25, and noteSelectedBy turns that back into index 5. With no list the value is 0.5.
float MelodyProcessor::getDivisionPitchValue (int division, int note) const
{
    const auto* list = divisionNoteList (division);
    if (list == nullptr || list->empty())
        return 0.5f;

    const auto n = (int) list->size();
    int best = 0;
    for (int i = 0; i < n; ++i)
    {
        const auto candidate = (*list)[(size_t) i];
        if (candidate == note)
        {
            best = i;
            break;
        }
        if (std::abs (candidate - note) < std::abs ((*list)[(size_t) best] - note))
            best = i;
    }
    return ((float) best + 0.5f) / (float) n;
}

int MelodyProcessor::noteSelectedBy (float value, int division) const
{
    const auto* list = divisionNoteList (division);
    if (list == nullptr || list->empty())
        return -1;

    const auto n = (int) list->size();
    // The index is floor(value*n) clamped to the list, and a non-finite value selects the lowest
    // note.
    const auto index = std::isfinite (value) ? juce::jlimit (0, n - 1, (int) (value * (float) n)) : 0;
    return (*list)[(size_t) index];
}

// Shifted classes are wrapped into 0..11; for example class 1 with shift -2 becomes 11. Indexing
// matches noteSelectedBy, so the same value selects the same rank.
int MelodyProcessor::noteSelectedInChord (float value, const std::vector<int>& chord, int shift)
{
    // The list appendChordNotes would build for the moved chord, walked twice instead of built:
    // once to count it, once to reach the chosen entry.
    std::array<std::uint8_t, 12> times {};
    for (auto pitchClass : chord)
        if (pitchClass >= 0 && pitchClass < 12)
            if (auto& t = times[(size_t) ((((pitchClass + shift) % 12) + 12) % 12)]; t < 255)
                ++t;

    constexpr int lowest = 24, highest = 108;
    const auto walk = [&] (int stopAt)
    {
        int index = 0;
        for (int octave = lowest; octave <= highest; octave += 12)
            for (int pitchClass = 0; pitchClass < 12 && octave + pitchClass <= highest; ++pitchClass)
                for (int i = times[(size_t) pitchClass]; i > 0; --i, ++index)
                    if (index == stopAt)
                        return octave + pitchClass;
        return -1 - index; // not reached: minus one minus the count
    };

    // walk(-1) never matches, so it returns minus one minus the count: 22 notes give -23, so n is
    // 22.
    const auto n = -1 - walk (-1);
    if (n <= 0)
        return -1;
    return walk (std::isfinite (value) ? juce::jlimit (0, n - 1, (int) (value * (float) n)) : 0);
}

// A sounding entry becomes a rest. A rest gets the note its pitch value selects, but only in the
// first 64 divisions. Returns false for a division outside divisionNotes or when the entry did not
// change.
bool MelodyProcessor::toggleDivisionNote (int division)
{
    if (division < 0 || division >= (int) divisionNotes.size())
        return false;

    auto& entry = divisionNotes[(size_t) division];
    const auto before = entry;
    if (entry >= 0)
        entry = -1;
    else if (division < 64)
        entry = noteSelectedBy (divisionPitchCache[(size_t) division].load(), division);
    return entry != before;
}
