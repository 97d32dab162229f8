// Freezing the melody: keeping the playing phrase as a loop that returns to the same division
// of the cycle on every pass, and saving and restoring that loop with the plug-in state.
#include "engine/MelodyProcessor.h"

#include "engine/EngineLockFigures.h"

#include "engine/FrozenMelodyState.h"

namespace
{
int wrap (int value, int modulus)
{
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}
} // namespace

int MelodyProcessor::frozenClosingRest (const Melody& frozenPhrase, int onsetPosition, int divisionCount)
{
    if (divisionCount <= 0)
        return 3;

    // The next pass starts on the onset's division again, never fewer than 3 divisions on.
    const int rest = wrap (onsetPosition - wrap (totalDuration (frozenPhrase) + onsetPosition, divisionCount), divisionCount);
    return rest < 3 ? rest + divisionCount : rest;
}

void MelodyProcessor::buildFrozenLoop (int divisionCount)
{
    frozenLoop = frozenMelody;
    appendRestWord (frozenLoop, frozenClosingRest (frozenMelody, phraseOnsetPosition, divisionCount));
    frozenLoopNotes = flattenMelody (frozenLoop);
}

void MelodyProcessor::alignGeneratorToFrozenPhrase()
{
    // Renews the lookahead and onset from the frozen phrase, so unfreezing develops from it.
    phraseGenerator.position = phraseOnsetPosition;
    phraseGenerator.generatePhrase (frozenMelody);
    phraseGenerator.position = phraseOnsetPosition;
}

void MelodyProcessor::freezeMelody()
{
    const int n = phraseGenerator.getDivisionCount();

    if (phraseOnsetPosition < 0)
        phraseOnsetPosition = std::max (0, phraseGenerator.onset);

    Melody kept = currentMelody;
    trimRestWords (kept, true);

    if (kept.empty() && pendingPhraseReady && ! pendingPhrase.empty())
    {
        // Freeze came on during a lead-in: the phrase after it is the one to keep, and the
        // lead-in already brings it to its place.
        frozenMelody = pendingPhrase;
        trimRestWords (frozenMelody, true);
        buildFrozenLoop (n);
        pendingPhrase = frozenLoop;
        alignGeneratorToFrozenPhrase();
        return;
    }

    frozenMelody = kept;
    buildFrozenLoop (n);
    alignGeneratorToFrozenPhrase();
    recomputePhraseGap (true);
}

void MelodyProcessor::reloadFrozenLoop()
{
    currentMelody = frozenLoop;
    flattenedMelody = frozenLoopNotes;
    alignGeneratorToFrozenPhrase();

    const int n = phraseGenerator.getDivisionCount();
    melodyEndDivision = n > 0 ? wrap (phraseOnsetPosition, n) : 0;
    notifyMelodyChanged (currentMelody, false);
}

void MelodyProcessor::restoreFrozenMelodyAtStart()
{
    const int n = phraseGenerator.getDivisionCount();
    const int onsetDivision = wrap (phraseOnsetPosition, n);
    const int leadIn = wrap (onsetDivision - wrap (phraseGenerator.position, n), n);

    buildFrozenLoop (n);

    currentMelody.clear();
    if (leadIn > 0)
        currentMelody.push_back (makeRestWord (leadIn));
    for (const auto& word : frozenLoop)
        currentMelody.push_back (word);

    alignGeneratorToFrozenPhrase();
}

void MelodyProcessor::adaptFrozenMelody (int newDivisionCount)
{
    // The frozen phrase itself stays as it is; only its closing rest is fitted to the new
    // cycle, so every pass still starts on the same division.
    if (newDivisionCount > 0 && ! frozenMelody.empty() && phraseOnsetPosition >= 0)
        buildFrozenLoop (newDivisionCount);
}

//==============================================================================
juce::ValueTree MelodyProcessor::createFrozenState()
{
    FrozenMelodyState state;
    {
        const MessageThreadEngineLock lock (engineMutex);
        state.divisionNotes = divisionNotes;
        state.frozenMelody = frozenMelody;
        state.melodyPosition = melodyPosition;
        state.phraseOnsetPosition = phraseOnsetPosition;
    }
    return state.toValueTree();
}

void MelodyProcessor::restoreFrozenState (const juce::ValueTree& frozenState, std::optional<int> savedTonic)
{
    const auto state = FrozenMelodyState::fromValueTree (frozenState);

    const MessageThreadEngineLock lock (engineMutex);
    if (savedTonic.has_value())
        tonic = juce::jlimit (0, 11, *savedTonic);

    // Pitches the old loop reported before the restore describe music that is gone.
    DivisionPitchReport stale;
    while (pitchReportQueue.tryDequeue (stale)) {}

    divisionNotes.assign (state.divisionNotes.begin(), state.divisionNotes.end());
    frozenLoopRestored = true;
    frozenMelody = state.frozenMelody;
    frozenLoop.clear();
    frozenLoopNotes.clear();

    // Nothing of the melody that was playing may sound on after the restore.
    currentMelody.clear();
    flattenedMelody.clear();
    pendingPhrase.clear();
    pendingPhraseReady = false;
    phraseGenerator.lookaheadPhrase.reset();
    noteDivisionCounter = 0;

    melodyPosition = state.melodyPosition;
    phraseOnsetPosition = state.phraseOnsetPosition;
    if (! frozenMelody.empty())
        frozenStateRestored = true;

    // While playing, the held note ends at the next pulse and the restored melody starts after it.
    if (playing.load())
    {
        restartPending = true;
        restartAfterRestore = true;
    }
}
