// The melody side of block processing: which phrase plays next, where it starts in the cycle,
// and how each pulse plays it on channel 2. Audio thread, or the message thread with
// engineMutex held (start of playback).
#include "engine/MelodyProcessor.h"

#include "engine/EngineLockFigures.h"

#include "music/PhraseModes.h"

namespace
{
// Melody notes go out on channel 2; the loop's notes use channel 1.
constexpr int melodyChannel = 2;

// Always returns a value in 0..modulus-1: wrap(-3, 8) gives 5. The modulus must be positive.
int wrap (int value, int modulus)
{
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}
} // namespace

void MelodyProcessor::updatePhraseGenerator (bool always)
{
    // Written by this thread only: a plain load and store spare every block a locked exchange.
    if (chordsChanged.load (std::memory_order_relaxed))
    {
        chordsChanged.store (false, std::memory_order_relaxed);
        phraseGenerator.setChordSequence (chordSequence);
    }

    // Acquire: a version seen raised comes with the values written before it.
    const auto version = phraseInputsVersion.load (std::memory_order_acquire);
    if (version == appliedPhraseInputsVersion && ! always)
        return;
    // The version is stored before the settings are read, so a change written during the read
    // raises the version again and is applied on the next block.
    appliedPhraseInputsVersion = version;

    phraseGenerator.applySettings (phraseSettings());
}

PhraseGenerator::Settings MelodyProcessor::phraseSettings() const
{
    // An out-of-range mode parameter picks the first or last mode instead of indexing outside
    // phraseModes.
    const auto modeIndex = juce::jlimit (0, (int) phraseModes.size() - 1, cache.phraseMode.load());
    const auto& mode = phraseModes[(size_t) modeIndex];

    PhraseGenerator::Settings settings;
    settings.fixEnding = mode.fixEnding;
    settings.fixBeginning = mode.fixBeginning;
    settings.direct = mode.direct;
    settings.fixedEndingPosition = fixedEndingPosition.load();
    settings.fixedBeginningPosition = fixedBeginningPosition.load();
    settings.rangeBottom = cache.melodyRangeBottom.load();
    settings.rangeTop = cache.melodyRangeTop.load();
    settings.development = cache.phraseNovelty.load();
    settings.density = cache.syllableLength.load();
    settings.wordsMin = cache.wordsPerPhraseMin.load();
    settings.wordsMax = cache.wordsPerPhraseMax.load();
    settings.spacing = cache.minPhraseSpacing.load();
    return settings;
}

void MelodyProcessor::requestPlayPhraseNow()
{
    const MessageThreadEngineLock lock (engineMutex);
    // The request is taken only in direct mode during playback; regenerateMelody consumes it at
    // the next melody end.
    if (phraseGenerator.settings.direct && playing.load())
        playPhraseNowRequested = true;
}

//==============================================================================
void MelodyProcessor::playMelodyPulse (int offset)
{
    // Outside direct mode, entering freeze captures the melody unless a restored frozen state is
    // already in place, and leaving freeze recomputes the gap to the next phrase.
    const bool isFrozen = frozen.load();
    if (! phraseGenerator.settings.direct)
    {
        if (isFrozen && ! lastFrozenMelody && ! frozenStateRestored)
            freezeMelody();
        else if (! isFrozen && lastFrozenMelody)
            recomputePhraseGap (false);
    }

    // frozenStateRestored suppresses the capture for this one pulse only.
    frozenStateRestored = false;
    if (lastFrozenMelody != isFrozen)
    {
        sendEvent (isFrozen ? "FREEZE_ACTIVATED" : "FREEZE_DEACTIVATED", -1, -1, -1, {});
        lastFrozenMelody = isFrozen;
    }

    const int division = currentDivision.load();
    // Only a note ended by the next note's start is reported; an end caused by the melody running
    // out sends the note-off silently.
    auto endHeldNote = [this, offset, division] (bool report)
    {
        if (heldMelodyNote < 0)
            return;
        addGeneratedNoteOff (melodyChannel, heldMelodyNote, offset);
        if (report)
            sendEvent ("NOTE_OFF", heldMelodyNote, 0, division, {});
        heldMelodyNote = -1;
    };

    // An empty or exhausted melody plays nothing on this pulse; handleMelodyEnd supplies the next
    // one.
    if (melodyPosition < 0 || melodyPosition >= flattenedMelody.size())
    {
        endHeldNote (false);
        melodyPosition = 0;
        noteDivisionCounter = 0;
        handleMelodyEnd();
        return;
    }

    const auto note = flattenedMelody[melodyPosition];
    // A counter of 0 marks a note's first pulse. A rest only ends the previous note.
    if (noteDivisionCounter == 0)
    {
        endHeldNote (true);
        if (! note.isRest())
        {
            const int pitch = juce::jlimit (0, 127, note.pitch);
            // Masking and then clamping to at least 1 keeps velocity 0 from being sent, since many
            // receivers read a note-on with velocity 0 as a note-off.
            const int velocity = juce::jlimit (1, 127, note.velocity & 0xff);
            addGeneratedNoteOn (melodyChannel, pitch, velocity, offset);
            heldMelodyNote = pitch;
            sendEvent ("NOTE_ON", pitch, velocity, division, {});
        }
    }

    // A note of duration 3 lasts three pulses; a duration of 0 or less advances after a single
    // pulse.
    if (++noteDivisionCounter >= note.duration)
    {
        noteDivisionCounter = 0;
        if (++melodyPosition >= flattenedMelody.size())
        {
            melodyPosition = 0;
            handleMelodyEnd();
        }
    }
}

void MelodyProcessor::handleMelodyEnd()
{
    if (restartAfterRestore)
    {
        // A state was restored while playing: start its melody from the next pulse, placed
        // on the cycle as if playback had started there.
        restartAfterRestore = false;
        restartPending = true;
        phraseGenerator.position = currentDivision.load() + 1;
        regenerateMelody();
        return;
    }

    // A waiting phrase goes first, then a new phrase when not frozen, then the frozen loop.
    if (pendingPhraseReady && ! pendingPhrase.empty())
        loadPendingPhrase();
    else if (! frozen.load())
        regenerateMelody();
    else if (! frozenLoopNotes.empty())
        reloadFrozenLoop();
    // Otherwise the current melody plays again.
}

//==============================================================================
void MelodyProcessor::regenerateMelody()
{
    // Builds the next melody and rebuilds its flattened form; callers reset melodyPosition.
    auto& generator = phraseGenerator;

    if (generator.settings.direct)
    {
        // Direct mode makes one phrase per request and plays a rest phrase in between.
        if (std::exchange (playPhraseNowRequested, false))
            currentMelody = generator.generateNewPhrase();
        else
            currentMelody = generator.makeRestPhrase();
    }
    else if (restartPending)
    {
        restartAfterRestore = false;
        // The first melody after a start or rewind reinstates the frozen melody when frozen with
        // an onset on the cycle; otherwise it builds a fresh first phrase.
        if (frozen.load() && ! frozenMelody.empty() && phraseOnsetPosition >= 0 && generator.getDivisionCount() > 0)
            restoreFrozenMelodyAtStart();
        else
            buildFirstPhrase();
        restartPending = false;
    }
    else
    {
        // A leading rest word is dropped before the previous phrase serves as context for the
        // next.
        Melody previous = currentMelody;
        if (! previous.empty() && isRestWord (previous.front()))
            previous.erase (0);
        currentMelody = generator.generatePhrase (previous);
    }

    flattenedMelody = flattenMelody (currentMelody);
    notifyMelodyChanged (currentMelody, false);

    // While frozen the onset belongs to the frozen phrase, unless nothing has been frozen yet:
    // then the phrase just built is the one the first frozen pulse keeps.
    if ((! frozen.load() || ! lastFrozenMelody) && ! generator.settings.direct && generator.onset >= 0)
        phraseOnsetPosition = generator.onset;
}

// Words for the first phrase get a lead-in that places them on the cycle. Example with n=16 and
// start 0: fixed beginning at 4 gives a lead-in of 4. Fixed ending at 15 with 6 divisions of
// content gives 15-6+1=10, so the phrase fills 10..15.
void MelodyProcessor::buildFirstPhrase()
{
    auto& generator = phraseGenerator;
    const int n = generator.getDivisionCount();
    if (n == 0)
    {
        currentMelody = generator.makeRestPhrase();
        return;
    }

    generator.lookaheadPhrase.reset();
    const int wordCount = (generator.settings.wordsMin + generator.settings.wordsMax) / 2;
    Melody words = generator.generateWords (wordCount, false, nullptr);
    const int length = contentLength (words);

    // The lead-in counts from the division on which this melody starts (0 at a start).
    const int startDivision = wrap (generator.position, n);
    int leadIn = 0;
    if (generator.settings.fixBeginning)
        leadIn = wrap (generator.settings.fixedBeginningPosition - startDivision, n);
    else if (generator.settings.fixEnding)
        leadIn = wrap (generator.settings.fixedEndingPosition - length + 1 - startDivision, n);
    if (leadIn > 0)
        words.insert (0, makeRestWord (leadIn));

    int lookaheadLength = 0;
    if (generator.settings.fixEnding || generator.settings.fixBeginning)
    {
        generator.lookaheadPhrase = generator.generateWords (wordCount, true, &words);
        lookaheadLength = contentLength (*generator.lookaheadPhrase);
    }

    // The position is moved to the phrase's onset only while the gap is measured, and then
    // restored.
    const int start = generator.position;
    generator.position = start + leadIn;
    const int gap = generator.phraseGap (length, lookaheadLength);
    generator.position = start;
    if (gap >= 1)
        appendRestWord (words, gap);

    generator.choosePitches (words, generator.middleOfRange());
    shapeVelocities (words);
    generator.onset = start + leadIn;

    pendingPhrase.clear();
    pendingPhraseReady = false;
    if (isLongRestWord (words.front()))
    {
        // A lead-in of two or more divisions plays as a melody of its own.
        currentMelody.clear();
        currentMelody.push_back (words.front());
        words.erase (0);
        pendingPhrase = words;
        pendingPhraseReady = true;
    }
    else
    {
        currentMelody = words;
    }
}

// The waiting phrase becomes the melody; playMelodyPulse has already reset the position to 0.
void MelodyProcessor::loadPendingPhrase()
{
    currentMelody = pendingPhrase;
    flattenedMelody = flattenMelody (currentMelody);
    pendingPhrase.clear();
    pendingPhraseReady = false;
    notifyMelodyChanged (currentMelody, false);
}

// Rebuilds the trailing rest so the next phrase starts on the target division. Example: n=16, base
// 2, length 8, spacing 4 give end 10 and target 14, so the gap is wrap(20,16)=4. A gap under 3
// gets a whole extra cycle.
void MelodyProcessor::recomputePhraseGap (bool freezeVariant)
{
    auto& generator = phraseGenerator;
    const int n = generator.getDivisionCount();
    if (n == 0 || currentMelody.empty())
        return;

    Melody melody = currentMelody;
    trimRestWords (melody, false);

    int lead = 0;
    int length = totalDuration (melody);
    if (! melody.empty() && ! melody.front().empty() && melody.front().front().isRest())
    {
        lead = totalDuration (melody.front());
        length -= lead;
    }

    // The freeze variant always measures from the generator's position less the lead-in.
    const int base = (phraseOnsetPosition >= 0 && ! freezeVariant) ? phraseOnsetPosition : generator.position - lead;
    const int end = wrap (length + base, n);

    int target = 0;
    if (freezeVariant)
        target = wrap (phraseOnsetPosition, n);
    else if (generator.settings.fixEnding)
        target = wrap (generator.settings.fixedEndingPosition
                           - (generator.lookaheadPhrase.has_value() ? totalDuration (*generator.lookaheadPhrase) : 0) + 1,
                       n);
    else if (generator.settings.fixBeginning)
        target = wrap (generator.settings.fixedBeginningPosition, n);
    else
        target = wrap (end + generator.settings.spacing, n);

    int gap = wrap (n - end + target, n);
    if (gap < 3)
        gap += n;

    currentMelody = melody;
    appendRestWord (currentMelody, gap);
    flattenedMelody = flattenMelody (currentMelody);
    // The shorter melody may end before the current position; restarting it keeps indexing in
    // range.
    if (melodyPosition >= flattenedMelody.size())
    {
        melodyPosition = 0;
        noteDivisionCounter = 0;
    }

    melodyEndDivision = wrap (base, n);
    // The next phrase is placed after this phrase's content and its gap.
    if (! freezeVariant)
        generator.position = gap + length + base;

    notifyMelodyChanged (currentMelody, true);
}

// An in-place change is reported at the current melody's start. A new melody is reported at the
// previous end, which then becomes its start. Example: start 12, duration 10, n=16 give x=22, so
// the end is one cycle later at division 6.
void MelodyProcessor::notifyMelodyChanged (const Melody& melody, bool inPlace)
{
    if (! melodyCallback)
        return;

    if (inPlace)
        melodyCallback (melody, melodyStartCycle, melodyStartDivision, frozen.load(), true);
    else
        melodyCallback (melody, melodyEndCycle, melodyEndDivision, frozen.load(), false);

    const int n = phraseGenerator.getDivisionCount();
    if (n == 0)
        return;

    if (! inPlace)
    {
        melodyStartCycle = melodyEndCycle;
        melodyStartDivision = melodyEndDivision;
    }

    const int x = melodyStartDivision + totalDuration (melody);
    melodyEndCycle = melodyStartCycle + x / n;
    melodyEndDivision = x % n;
}

//==============================================================================
void MelodyProcessor::transposeMelody (int diff)
{
    // Ends of the melody range are ordered and clamped, so shifted pitches stay inside it in
    // whichever order the parameters lie.
    const int bottom = juce::jlimit (0, 127, std::min (cache.melodyRangeBottom.load(), cache.melodyRangeTop.load()));
    const int top = juce::jlimit (0, 127, std::max (cache.melodyRangeBottom.load(), cache.melodyRangeTop.load()));

    auto shift = [diff, bottom, top] (MelodyNote& note)
    {
        if (note.pitch >= 0)
            note.pitch = juce::jlimit (bottom, top, note.pitch + diff);
    };
    auto shiftMelody = [&shift] (Melody& melody)
    {
        for (auto& word : melody)
            for (auto& note : word)
                shift (note);
    };

    // Only notes not yet played are shifted in the flattened melody. Rests, whose pitch is
    // negative, stay unchanged.
    for (int i = std::max (0, melodyPosition); i < flattenedMelody.size(); ++i)
        shift (flattenedMelody[i]);
    for (auto& note : frozenLoopNotes)
        shift (note);
    shiftMelody (currentMelody);
    shiftMelody (frozenMelody);
    shiftMelody (frozenLoop);
    shiftMelody (pendingPhrase);
}

// Also drops any waiting phrase, so the next melody is built from the start of the cycle.
void MelodyProcessor::rewindMelody()
{
    melodyPosition = 0;
    noteDivisionCounter = 0;
    phraseGenerator.position = 0;
    restartPending = true;
    pendingPhrase.clear();
    pendingPhraseReady = false;
}

void MelodyProcessor::restartMelodyForOutputSwitch()
{
    rewindMelody();
    regenerateMelody();
}

// The held note is only forgotten; endSoundingNotes ends what still sounds.
void MelodyProcessor::resetMelodyForStart()
{
    heldMelodyNote = -1;
    rewindMelody();

    // The play button may start playback before any block has handed over the settings.
    updatePhraseGenerator (true);
    regenerateMelody();
}

void MelodyProcessor::keepMelodyOnStop()
{
    melodyEndCycle = 0;
    melodyEndDivision = 0;

    if (frozen.load())
    {
        // Only a melody with notes replaces the frozen one: stopping during a lead-in keeps it.
        Melody kept = currentMelody;
        trimRestWords (kept, true);
        if (! kept.empty())
            frozenMelody = kept;
    }
    else
    {
        // Without freeze, the melody is discarded so the next start builds a new one.
        currentMelody.clear();
        flattenedMelody.clear();
    }
}
