/*
 * Generates melodic phrases over a cycle of chord divisions. applySettings clamps the settings,
 * and setChordSequence stores each division as a bitmask of pitch classes. generatePhrase returns
 * the rest placeholder, a fresh phrase, or a development of the previous phrase's words; when the
 * ending or beginning is fixed, it also keeps a lookahead phrase between calls to size the gap.
 * The member position is the shared cursor into the cycle. makeRestPhrase and choosePitches
 * advance it, while nextPitch and phraseGap read it, so each gap is worked out before the phrase's
 * pitches move the cursor on.
 */
#include "PhraseGenerator.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Relative weights for drawing 1 to 6 syllables, in that order.
constexpr int syllableWeightTable[] = { 1178, 1132, 733, 430, 132, 36 };

// Steps -12..+12; +1 weighs as much as a repeat, -1 a little less.
constexpr int intervalWeightTable[] = { 0, 0, 0, 0, 0, 0, 0, 30, 47, 65, 83, 95, 100,
                                        100, 83, 65, 47, 30, 0, 0, 0, 0, 0, 0, 0 };

// The C++ % operator keeps the sign of the dividend. This folds the result into 0..modulus-1, so
// wrap(-3, 8) gives 5 where -3 % 8 gives -3.
int wrap (int value, int modulus)
{
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}
} // namespace

PhraseGenerator::PhraseGenerator()
{
    // The member weight arrays start as copies of these tables and are what the draws read.
    std::copy (std::begin (syllableWeightTable), std::end (syllableWeightTable), syllableCountWeights.begin());
    std::copy (std::begin (intervalWeightTable), std::end (intervalWeightTable), intervalWeights.begin());
    chordSequence.reserve ((size_t) maxDivisions);
}

void PhraseGenerator::applySettings (const Settings& s)
{
    settings = s;
    // Reversed bounds are swapped: bottom 80 with top 40 becomes 40..80, and both are then held to
    // the MIDI range 0..127.
    settings.rangeBottom = std::clamp (std::min (s.rangeBottom, s.rangeTop), 0, 127);
    settings.rangeTop = std::clamp (std::max (s.rangeBottom, s.rangeTop), 0, 127);
    settings.development = std::clamp (s.development, 0, 100);
    settings.density = std::clamp (s.density, 0, 100);
    settings.wordsMin = std::clamp (std::min (s.wordsMin, s.wordsMax), 1, 8);
    settings.wordsMax = std::clamp (std::max (s.wordsMin, s.wordsMax), 1, 8);
    settings.spacing = std::clamp (s.spacing, 1, maxDivisions);
}

void PhraseGenerator::setChordSequence (const std::vector<std::vector<int>>& chords)
{
    chordSequence.clear();
    for (const auto& chord : chords)
    {
        // Pitch classes outside 0..11 are dropped. Example: {0, 4, 7} sets bits 0, 4 and 7, which
        // is 145.
        std::uint16_t classes = 0;
        for (int pitchClass : chord)
            if (pitchClass >= 0 && pitchClass < 12)
                classes = (std::uint16_t) (classes | (1u << pitchClass));
        chordSequence.push_back (classes);
    }
}

int PhraseGenerator::divisionAt (int absolutePosition) const
{
    // A negative position still selects a division, read as an unsigned count.
    const auto n = (std::uint64_t) chordSequence.size();
    // Callers only reach this with a non-empty sequence; nextPitch checks for that first.
    return (int) ((std::uint64_t) (std::int64_t) absolutePosition % n);
}

// Walks the weights, subtracting each one from the drawn value r until a weight covers it.
// Example: weights {3, 5} with r = 4 skip the first (3 < 4), leave r = 1, and pick keys[1]. A zero
// or negative total returns 0 rather than a key.
int PhraseGenerator::weightedChoice (const int* keys, const int* weights, int count)
{
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += weights[i];
    if (total <= 0)
        return 0;

    int r = random.nextInt (1, total);
    for (int i = 0; i < count; ++i)
    {
        if (weights[i] >= r)
            return keys[i];
        r -= weights[i];
    }
    return keys[count - 1];
}

unsigned PhraseGenerator::drawSyllableCount()
{
    static constexpr int counts[] = { 1, 2, 3, 4, 5, 6 };
    return (unsigned) weightedChoice (counts, syllableCountWeights.data(), (int) syllableCountWeights.size());
}

MelodyWord PhraseGenerator::makeSyllables()
{
    MelodyWord word;
    const auto count = drawSyllableCount();
    // Each syllable is a sounding note with pitch 0, waiting for choosePitches. Its duration is 1
    // when the draw falls below density, else 2, so density 100 gives only ones and density 0 only
    // twos.
    for (unsigned i = 0; i < count; ++i)
        word.push_back ({ 0, random.nextInt (0, 99) < settings.density ? 1 : 2, defaultNoteVelocity });
    return word;
}

Melody PhraseGenerator::makeRestPhrase()
{
    // Advances the cursor by the placeholder's one division, so the cycle keeps moving during
    // silence.
    position += 1;
    return makeRestPlaceholder();
}

int PhraseGenerator::nextPitch (int previousPitch)
{
    // With no chord sequence the class mask is empty, no candidates are built, and the result
    // falls back to the middle of the range.
    const int classes = chordSequence.empty() ? 0 : chordSequence[(size_t) divisionAt (position)];

    // The range's notes in the division's classes, ascending: octave by octave, and in each
    // only the classes present (a handful of steps rather than one per note of the range).
    int candidateCount = 0;
    const int bottom = settings.rangeBottom, top = settings.rangeTop;
    // Octaves start at the multiple of 12 at or below the bottom. bits &= bits - 1 clears the
    // lowest set bit, and ctz names it. Example: bottom 50 with classes {0, 4, 7} gives 48
    // (dropped), 52, 55, then 60 and onward.
    for (int octave = bottom - bottom % 12; classes != 0 && octave <= top; octave += 12)
        for (auto bits = (unsigned) classes; bits != 0; bits &= bits - 1)
            if (const int p = octave + __builtin_ctz (bits); p >= bottom && p <= top)
                candidatePitches[(size_t) candidateCount++] = p;

    // Only candidates within an octave of the previous pitch take part in the weighted choice.
    int nearCount = 0;
    bool anyWeight = false;
    std::array<int, 128> nearPitches;
    for (int i = 0; i < candidateCount; ++i)
    {
        const int p = candidatePitches[(size_t) i];
        const int step = p - previousPitch;
        if (std::abs (step) > maxInterval)
            continue;
        nearPitches[(size_t) nearCount] = p;
        candidateWeights[(size_t) nearCount] = intervalWeights[(size_t) (step + maxInterval)];
        anyWeight = anyWeight || candidateWeights[(size_t) nearCount] > 0;
        ++nearCount;
    }

    const int middle = middleOfRange();
    // Pitches are ascending, so the first of two equally near ones is the lower.
    auto nearestToMiddle = [middle] (const int* pitches, int count, int fallback)
    {
        if (count == 0)
            return fallback;
        int best = pitches[0];
        for (int i = 1; i < count; ++i)
            if (std::abs (pitches[i] - middle) < std::abs (best - middle))
                best = pitches[i];
        return best;
    };

    // Fallbacks in order: a weighted draw among the near pitches; if all their weights are zero,
    // the near pitch closest to the middle; if none are near, the candidate closest to the middle;
    // with no candidates at all, the middle itself.
    if (nearCount > 0)
        return anyWeight ? weightedChoice (nearPitches.data(), candidateWeights.data(), nearCount)
                         : nearestToMiddle (nearPitches.data(), nearCount, middle);

    return nearestToMiddle (candidatePitches.data(), candidateCount, middle);
}

void PhraseGenerator::choosePitches (Melody& melody, int startPitch)
{
    int pitch = startPitch;
    for (auto& word : melody)
        for (auto& note : word)
        {
            if (! note.isRest())
            {
                // The previous pitch carries across word boundaries. Rests still advance position,
                // so each note reads the division at its own onset.
                pitch = nextPitch (pitch);
                note.pitch = pitch;
            }
            position += note.duration;
        }
}

void PhraseGenerator::varyWord (MelodyWord& word)
{
    // Only sounding durations are kept. makeSyllables writes no rests, so the two rhythms compare
    // like for like.
    FixedList<int, maxNotesPerWord> oldRhythm;
    for (const auto& note : word)
        if (! note.isRest())
            oldRhythm.push_back (note.duration);

    auto rhythmOf = [] (const MelodyWord& syllables)
    {
        FixedList<int, maxNotesPerWord> rhythm;
        for (const auto& note : syllables)
            rhythm.push_back (note.duration);
        return rhythm;
    };

    FixedList<int, maxNotesPerWord> newRhythm;
    bool changed = false;
    for (int attempt = 0; attempt < 20 && ! changed; ++attempt)
    {
        newRhythm = rhythmOf (makeSyllables());
        changed = ! (newRhythm == oldRhythm);
    }

    // After 20 equal draws the first duration is flipped between 1 and 2, which forces a change.
    if (! changed && ! oldRhythm.empty())
    {
        newRhythm = oldRhythm;
        newRhythm[0] = oldRhythm[0] == 1 ? 2 : 1;
    }

    word.clear();
    for (int duration : newRhythm)
        word.push_back ({ 0, duration, defaultNoteVelocity });
    // Every varied word ends on a separator. generateWords later removes it from whichever word
    // ends up last.
    word.push_back ({ -1, 1, defaultNoteVelocity });
}

void PhraseGenerator::developWords (Melody& words)
{
    int k = words.size();
    // How many words the count lies outside the range wordsMin..wordsMax, or 0 inside it.
    const int outside = k < settings.wordsMin ? settings.wordsMin - k : (k > settings.wordsMax ? k - settings.wordsMax : 0);
    const int roll = random.nextInt (0, 99);

    // Single precision on purpose: the fraction decides one extra mutation with its own odds.
    const float f = (float) settings.development / 100.0f;
    const float x = (float) outside * f + (float) k * f;
    // Example: k = 4 with nothing outside and development 60 gives x = 2.4, so 2 mutations, plus a
    // third when 40 exceeds the roll.
    int mutations = (int) x;
    if ((x - (float) mutations) * 100.0f > (float) roll)
        ++mutations;

    enum class Mutation { remove, insert, vary };

    for (int m = 0; m < mutations; ++m)
    {
        k = words.size();
        Mutation options[3];
        int optionCount = 0;
        // Removal is offered only above the minimum and insertion only below the maximum; varying
        // is always offered, so the draw below never sees an empty list.
        if (settings.wordsMin < k)
            options[optionCount++] = Mutation::remove;
        if (k < settings.wordsMax)
            options[optionCount++] = Mutation::insert;
        options[optionCount++] = Mutation::vary;

        switch (options[random.nextInt (0, optionCount - 1)])
        {
            case Mutation::insert:
            {
                // The index may equal k, so an inserted word can land after the last one.
                const int at = random.nextInt (0, k);
                auto word = makeSyllables();
                word.push_back ({ -1, 1, defaultNoteVelocity });
                words.insert (at, word);
                break;
            }
            case Mutation::remove:
                if (k > 1)
                    words.erase (random.nextInt (0, k - 1));
                break;
            case Mutation::vary:
                if (k > 0)
                    varyWord (words[random.nextInt (0, k - 1)]);
                break;
        }
    }
}

Melody PhraseGenerator::generateWords (int wordCount, bool develop, const Melody* previous)
{
    Melody words;

    // Developing needs a non-empty previous phrase; otherwise wordCount fresh words are drawn,
    // stopping at the list's capacity.
    if (develop && previous != nullptr && ! previous->empty())
    {
        words = *previous;
        // A lead-in or closing rest is not part of the rhythm; carried along unchanged it would
        // shift the next phrase off its place in the cycle.
        if (! words.empty() && isRestWord (words.front()))
            words.erase (0);
        if (! words.empty() && isRestWord (words.back()))
            words.pop_back();

        if (settings.development > 0)
            developWords (words);
    }
    else
    {
        for (int i = 0; i < wordCount && ! words.full(); ++i)
            words.push_back (makeSyllables());
    }

    // Every word but the last ends on a one-division rest; the last ends on a syllable.
    for (int i = 0; i < words.size(); ++i)
    {
        auto& word = words[i];
        // Empty words and long rest words keep their form; a one-division rest word is still
        // adjusted.
        if (word.empty() || (isRestWord (word) && word[0].duration > 1))
            continue;

        const bool endsOnSeparator = word.back().isRest() && word.back().duration == 1;
        if (i < words.size() - 1)
        {
            if (! endsOnSeparator)
                word.push_back ({ -1, 1, defaultNoteVelocity });
        }
        else if (endsOnSeparator)
        {
            word.pop_back();
        }
    }

    return words;
}

Melody PhraseGenerator::generateNewPhrase()
{
    // Without chords there is nothing to harmonise against, so the placeholder is returned and the
    // cursor moves one division.
    if (chordSequence.empty())
        return makeRestPhrase();

    const int wordCount = random.nextInt (settings.wordsMin, settings.wordsMax);
    Melody phrase;
    for (int i = 0; i < wordCount; ++i)
    {
        auto word = makeSyllables();
        if (i < wordCount - 1)
            word.push_back ({ -1, 1, defaultNoteVelocity });
        phrase.push_back (word);
    }

    // The first pitch is a random note in the range, and nextPitch then steps away from it. No gap
    // is appended here.
    choosePitches (phrase, random.nextInt (settings.rangeBottom, settings.rangeTop));
    shapeVelocities (phrase);
    return phrase;
}

int PhraseGenerator::phraseGap (int length, int lookaheadLength)
{
    const int n = (int) chordSequence.size();
    // Solo mode draws a gap from spacing to spacing + 2; Direct mode always leaves one division.
    const bool solo = ! settings.fixEnding && ! settings.fixBeginning && ! settings.direct;

    if (solo)
        return random.nextInt (settings.spacing, settings.spacing + 2);
    if (settings.direct)
        return 1;
    if (n == 0)
        return settings.spacing;

    // end is the division where this phrase's content stops. With a fixed beginning, the gap
    // reaches fixedBeginningPosition. Example: n = 16, end 12, fixedBeginningPosition 0 give r =
    // 4.
    const int end = wrap (position + length, n);
    int r = 0;
    if (settings.fixBeginning)
        r = wrap (n - end + settings.fixedBeginningPosition, n);
    else if (lookaheadLength == 0)
        return settings.spacing;
    else
        r = wrap (wrap (settings.fixedEndingPosition - lookaheadLength + 1, n) + n - end, n);

    // Never fewer than three divisions between two phrases.
    return r < 3 ? r + n : r;
}

Melody PhraseGenerator::generatePhrase (const Melody& previous)
{
    if (chordSequence.empty())
        return makeRestPhrase();
    // After the placeholder, the next phrase starts fresh instead of developing a rest.
    if (isRestPlaceholder (previous))
        return generateNewPhrase();

    Melody prior = previous;
    while (! prior.empty() && isLongRestWord (prior.front()))
        prior.erase (0);
    while (! prior.empty() && isLongRestWord (prior.back()))
        prior.pop_back();

    // The last sounding pitch of the previous phrase seeds the new one, keeping the melodic line
    // continuous; a silent previous phrase starts from the middle of the range.
    int startPitch = middleOfRange();
    for (const auto& word : prior)
        for (const auto& note : word)
            if (! note.isRest())
                startPitch = note.pitch;

    Melody out;
    // A stored lookahead is played now because its length already set the previous gap; a fresh
    // draw would miss the fixed position.
    if (lookaheadPhrase.has_value())
    {
        out = *lookaheadPhrase;
        lookaheadPhrase.reset();
    }
    else
    {
        out = generateWords (random.nextInt (settings.wordsMin, settings.wordsMax), true, &prior);
    }

    int lookaheadLength = 0;
    if (settings.fixEnding || settings.fixBeginning)
    {
        // The lookahead is developed from out before out's gap is appended. Its content length
        // then feeds the gap now being computed.
        lookaheadPhrase = generateWords (random.nextInt (settings.wordsMin, settings.wordsMax), true, &out);
        lookaheadLength = contentLength (*lookaheadPhrase);
    }

    const int gap = phraseGap (contentLength (out), lookaheadLength);
    if (gap >= 1)
        appendRestWord (out, gap);

    // onset records where this phrase begins, before choosePitches moves the cursor past its notes
    // and gap to where the next phrase will start.
    onset = position;
    choosePitches (out, startPitch);
    shapeVelocities (out);
    return out;
}
