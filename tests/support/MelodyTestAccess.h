#pragma once

#include "engine/MelodyProcessor.h"

// Reads and sets the engine's melody state for the melody tests.
class MelodyTestAccess
{
public:
    explicit MelodyTestAccess (MelodyProcessor& engineToUse) : engine (engineToUse) {}

    const Melody& currentMelody() const { return engine.currentMelody; }
    const Melody& frozenMelody() const { return engine.frozenMelody; }
    const Melody& frozenLoop() const { return engine.frozenLoop; }
    const Melody& pendingPhrase() const { return engine.pendingPhrase; }
    bool pendingPhraseReady() const { return engine.pendingPhraseReady; }
    int phraseOnsetPosition() const { return engine.phraseOnsetPosition; }
    int heldMelodyNote() const { return engine.heldMelodyNote; }
    bool playPhraseNowRequested() const { return engine.playPhraseNowRequested; }
    bool muted() const { return engine.instanceMute.load(); }
    // The accompaniment density the audio thread reads: the parameter once the engine took it.
    int density() const { return engine.cache.corvalinDensity.load(); }
    PhraseGenerator& generator() { return engine.phraseGenerator; }
    void rehearseFirstBlock() { engine.rehearseFirstBlock(); } // message thread
    // The note fixed for a division, -1 none, -2 beyond the list. Caller holds engineMutex or
    // runs the blocks itself.
    int divisionNote (int division) const
    {
        return division >= 0 && division < (int) engine.divisionNotes.size() ? engine.divisionNotes[(size_t) division] : -2;
    }

    static int frozenClosingRest (const Melody& phrase, int onset, int divisions)
    {
        return MelodyProcessor::frozenClosingRest (phrase, onset, divisions);
    }

private:
    MelodyProcessor& engine;
};
