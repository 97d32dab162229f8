#pragma once

#include "EngineRandom.h"
#include "MelodyTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Builds the melody's phrases: words of one- and two-division syllables whose rhythm develops
// from phrase to phrase, pitches as a weighted walk over each division's pitch classes, and
// the rest that places the next phrase for the phrase mode.
// Runs on the audio thread (or with the engine mutex held); takes no lock and, once built,
// never allocates as long as the cycle has at most maxDivisions divisions. Draws from its own
// generator, seeded when it is built, so no draw depends on the calling thread.
class PhraseGenerator
{
public:
    static constexpr int maxDivisions = 64;

    // The engine's inputs, copied in at every block. Crossed pairs are put in order and every
    // value is limited to what the draws can handle.
    struct Settings
    {
        bool fixEnding = false;
        bool fixBeginning = false;
        bool direct = false;
        int fixedEndingPosition = 0;
        int fixedBeginningPosition = 0;
        int rangeBottom = 0;
        int rangeTop = 0;
        int development = 0;
        int density = 0;
        int wordsMin = 1;
        int wordsMax = 1;
        int spacing = 3;
    };

    PhraseGenerator();

    void applySettings (const Settings& newSettings);

    // Replays the same draws from here on.
    void seed (std::uint32_t value) { random.seed (value); }

    // Keeps one pitch-class set per division; entries outside 0..11 are ignored.
    void setChordSequence (const std::vector<std::vector<int>>& chords);
    int getDivisionCount() const { return (int) chordSequence.size(); }

    Melody generatePhrase (const Melody& previous);
    Melody generateNewPhrase();
    Melody generateWords (int wordCount, bool develop, const Melody* previous);
    int nextPitch (int previousPitch);
    unsigned drawSyllableCount();
    Melody makeRestPhrase();

    // The rest after a phrase of the given content length that starts at `position`;
    // lookaheadLength is the content length of the phrase that will follow (0 when none).
    int phraseGap (int contentLength, int lookaheadLength);

    // Chooses a pitch for every sounding note, starting the walk from startPitch, and advances
    // `position` by every note's duration.
    void choosePitches (Melody& melody, int startPitch);

    int middleOfRange() const { return (settings.rangeBottom + settings.rangeTop) / 2; }

    int position = 0;                      // absolute division at which the next generated note starts
    std::optional<Melody> lookaheadPhrase; // fixed modes: the phrase that follows the last one generated
    int onset = -1;                        // position at which the last phrase's content starts

    Settings settings; // as applySettings limited them

private:
    static constexpr int maxInterval = 12;

    MelodyWord makeSyllables();
    void developWords (Melody& words);
    void varyWord (MelodyWord& word);
    int weightedChoice (const int* keys, const int* weights, int count);
    int divisionAt (int absolutePosition) const;

    // One bit per pitch class of each division, in play order.
    std::vector<std::uint16_t> chordSequence;

    EngineRandom random;

    std::array<int, 6> syllableCountWeights {};            // index = syllables - 1
    std::array<int, 2 * maxInterval + 1> intervalWeights {}; // index = semitone step + 12

    // Working storage of nextPitch: candidate pitches ascending, and their weights.
    std::array<int, 128> candidatePitches {};
    std::array<int, 128> candidateWeights {};
};
