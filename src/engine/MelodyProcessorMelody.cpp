// Call points of block processing and playback into the melody side. The phrase code fills
// these in; until then the melody output plays nothing.
#include "engine/MelodyProcessor.h"

#include "engine/FrozenMelodyState.h"

// Clears chordsChanged without handing the chords to anything.
void MelodyProcessor::updatePhraseGenerator()
{
    chordsChanged = false;
}

void MelodyProcessor::playMelodyPulse (int) {}

// Rewinds to the melody's start and flags a restart; the held melody note is left as it is.
void MelodyProcessor::restartMelodyForOutputSwitch()
{
    melodyPosition = 0;
    noteDivisionCounter = 0;
    restartPending = true;
}

void MelodyProcessor::transposeMelody (int) {}

void MelodyProcessor::adaptFrozenMelody (int) {}

// Forgets the held melody note without sending a note-off for it.
void MelodyProcessor::resetMelodyForStart()
{
    heldMelodyNote = -1;
    melodyPosition = 0;
    noteDivisionCounter = 0;
    restartPending = true;
}

void MelodyProcessor::keepMelodyOnStop()
{
    melodyEndCycle = 0;
    melodyEndDivision = 0;
}

// Copies under engineMutex so the audio thread cannot change these fields partway through the
// copy.
juce::ValueTree MelodyProcessor::createFrozenState()
{
    const std::lock_guard<std::mutex> lock (engineMutex);

    FrozenMelodyState saved;
    saved.divisionNotes = divisionNotes;
    saved.frozenMelody = frozenMelody;
    saved.melodyPosition = melodyPosition;
    saved.phraseOnsetPosition = phraseOnsetPosition;
    return saved.toValueTree();
}

void MelodyProcessor::restoreFrozenState (const juce::ValueTree& frozenState)
{
    // Parsing happens before taking the lock, so the audio thread waits only for the assignments.
    auto restored = FrozenMelodyState::fromValueTree (frozenState);

    const std::lock_guard<std::mutex> lock (engineMutex);
    divisionNotes.assign (restored.divisionNotes.begin(), restored.divisionNotes.end()); // keeps its room
    frozenMelody = restored.frozenMelody;
    frozenLoopNotes.clear();
    currentMelody.clear();
    melodyPosition = std::max (0, restored.melodyPosition);
    phraseOnsetPosition = restored.phraseOnsetPosition;
    // Raised only when a frozen melody came back, so the next melody pulse does not freeze over
    // it.
    frozenStateRestored = ! frozenMelody.empty();
}
