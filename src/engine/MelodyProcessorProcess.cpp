// Block processing: commands, tonic, host transport, the clock and the pulses of each block.
#include "engine/MelodyProcessor.h"

#include "engine/EngineLockFigures.h"

#include "music/CorvalinTuning.h"

#include <cmath>

namespace
{
template <typename... Fs>
struct Overloaded : Fs...
{
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded (Fs...) -> Overloaded<Fs...>;

// Difference between two tonics folded into -6..+6.
int foldTonicDifference (int diff)
{
    if (diff >= 7)
        return diff - 12;
    if (diff <= -7)
        return diff + 12;
    return diff;
}

bool flagAt (const std::vector<bool>& flags, int index)
{
    return index >= 0 && index < (int) flags.size() && flags[(size_t) index];
}

double safeTempo (double tempo)
{
    if (! std::isfinite (tempo) || tempo <= 0.0)
        return 120.0;
    return juce::jlimit (1.0, 1000.0, tempo);
}
} // namespace

void MelodyProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi,
                               juce::AudioPlayHead* playHead, int midiTonic, double sampleRate)
{
    // The host's position is asked for only while the engine follows it.
    HostPosition host;
    bool hasHost = false;
    if (playHead != nullptr && dawSync.load())
    {
        if (const auto info = playHead->getPosition())
        {
            host = HostPosition::from (*info);
            hasHost = true;
        }
    }
    processAtPosition (buffer, hostMidi, hasHost ? &host : nullptr, midiTonic, sampleRate);
}

void MelodyProcessor::processAtPosition (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi,
                                         const HostPosition* host, int midiTonic, double sampleRate)
{
    const BlockEngineLock lock (engineMutex);
    blockSize = buffer.getNumSamples();
    const auto settings = readBlockSettings();

    applyCommands();
    applyMidiTonic (midiTonic);

    if (! buffer.hasBeenCleared())
        buffer.clear();

    updatePhraseGenerator();

    const HostPosition* position = nullptr;
    const bool followingHost = dawSync.load() && host != nullptr;
    if (followingHost)
    {
        position = host;
        followHost (*host, ! followedHostLastBlock);
    }
    followedHostLastBlock = followingHost;

    handleTransitions (hostMidi, settings);

    if (playing.load())
    {
        generatedMidi.clear();
        runPulses (position, sampleRate);
        commitGeneratedMidi (hostMidi, settings);
    }

    outputMidi.clear();
    if (! hostMidi.isEmpty())
        outputMidi.addEvents (hostMidi, 0, blockSize, 0);

    retune (hostMidi, settings);
}

void MelodyProcessor::processTuningOnly (juce::MidiBuffer& hostMidi)
{
    const BlockEngineLock lock (engineMutex);
    retune (hostMidi, readBlockSettings());
}

MelodyProcessor::BlockSettings MelodyProcessor::readBlockSettings() const noexcept
{
    return { instanceMute.load(), tuningEnabled.load(), bendRange.load() };
}

void MelodyProcessor::retune (juce::MidiBuffer& midi, const BlockSettings& settings)
{
    if (tuning.outputMode == 0)
        tuningStage.process (midi, settings.retuning(), settings.bendRange);
}

//==============================================================================
void MelodyProcessor::applyCommands()
{
    if (! commandQueue.hasItemForConsumer())
        return; // most blocks: no command to build and destroy a holder for

    EngineCommand command;
    while (commandQueue.tryDequeue (command))
    {
        std::visit (Overloaded {
                        [this] (ChordUpdate& update) { applyChordUpdate (update); },
                        [this] (PulseOnsets& p)
                        {
                            std::swap (pulseOnsets, p.onsets);
                            pulseOnsetRange = PulseOnsetRange::of (pulseOnsets);
                        },
                        [this] (ClaveOnsets& c) { std::swap (claveOnsets, c.flags); },
                        [this] (AccentPattern& a) { std::swap (accentPattern, a.flags); },
                        [this] (MutedColumns& m) { std::swap (mutedColumns, m.flags); },
                        [this] (TiePattern& t) { std::swap (tiePattern, t.flags); },
                    },
                    command);

        // The replaced lists go back to the message thread to be freed there.
        [[maybe_unused]] const bool returned = disposalQueue.tryEnqueue (std::move (command));
        jassert (returned);
    }
}

void MelodyProcessor::applyChordUpdate (ChordUpdate& update)
{
    const auto oldCount = (int) chordSequence.size();
    const auto newCount = (int) update.chords.size();
    const auto diff = foldTonicDifference (update.tonic - tonic);
    const bool isFrozen = frozen.load();
    // A restored frozen pattern and its pitches belong to the document's chords at its tonic,
    // not to the chords the engine had before: the update's chords, moved back by the
    // difference, stand in for them.
    const bool restored = std::exchange (frozenLoopRestored, false);
    const bool sizesAgree = ! divisionNotes.empty() && (int) divisionNotes.size() == newCount
                            && (restored || oldCount == newCount);

    std::array<int, 64> selected {};
    const auto selectedCount = std::min (64, restored ? newCount : oldCount);
    const bool keepSelection = diff != 0 && isFrozen && sizesAgree;
    if (keepSelection)
        for (int i = 0; i < selectedCount; ++i)
            selected[(size_t) i] = restored ? noteSelectedInChord (divisionPitchCache[(size_t) i].load(), update.chords[(size_t) i], -diff)
                                            : noteSelectedBy (divisionPitchCache[(size_t) i].load(), i);

    // The frozen loop plays what each division's pitch value selects. A division whose note the
    // engine moves gets the value that selects the new note, at once and, through the message
    // timer, in its parameter, as a transposition does: its bit goes up before its value changes.
    bool frozenPitchMoved = false;
    const auto holdFrozenPitch = [this, &frozenPitchMoved] (int division, int note)
    {
        if (division < 0 || division >= 64 || note < 0 || note > 127)
            return;
        const auto value = getDivisionPitchValue (division, note);
        transposedFrozenPitchPending.fetch_or (std::uint64_t { 1 } << division);
        transposedFrozenPitch[(size_t) division] = value;
        divisionPitchCache[(size_t) division] = value;
        frozenPitchMoved = true;
    };

    std::swap (chordSequence, update.chords); // the old chords stay in the command until it is returned
    const auto& oldChords = update.chords;
    chordsChanged = true;
    if (update.noteLists.size() >= std::max<size_t> (chordSequence.size(), maxDivisionNoteLists))
    {
        // Built for these chords by the message thread; the old lists go back with the command.
        std::swap (divisionNoteLists, update.noteLists);
        divisionNoteListCount = (int) chordSequence.size();
    }
    else
    {
        rebuildDivisionNoteLists();
    }
    tonic = update.tonic;

    if (isFrozen && sizesAgree)
    {
        if (diff != 0)
        {
            transposeFrozenLoop (diff, selected, selectedCount);
        }
        else if (! restored)
        {
            for (int i = 0; i < newCount; ++i)
            {
                auto& entry = divisionNotes[(size_t) i];
                if (entry < 0 || oldChords[(size_t) i] == chordSequence[(size_t) i])
                    continue;

                entry = nearestNoteInChord (entry, chordSequence[(size_t) i]);
                pitchReportQueue.tryEnqueue (DivisionPitchReport { i, getDivisionPitchValue (i, entry) });
                holdFrozenPitch (i, entry);
            }
        }
    }

    if (diff != 0)
        transposeMelody (diff);

    if (isFrozen && ! divisionNotes.empty() && (int) divisionNotes.size() == newCount)
        loopNotes.assign (divisionNotes.begin(), divisionNotes.end());
    else
        loopNotes.clear();

    // A frozen pattern follows a change of the division count by repeating itself.
    const auto oldSize = (int) divisionNotes.size();
    if (update.frozen && oldSize > 0 && oldSize != newCount && oldCount != 0 && oldCount != newCount)
    {
        loopNotes.assign (divisionNotes.begin(), divisionNotes.end());
        divisionNotes.resize ((size_t) newCount);
        for (int i = 0; i < newCount; ++i)
            divisionNotes[(size_t) i] = loopNotes[(size_t) (i % oldSize)];
        loopNotes.assign (divisionNotes.begin(), divisionNotes.end());
        adaptFrozenMelody (newCount);

        // The new divisions' pitch values still select whatever they last did.
        if (isFrozen)
            for (int i = oldSize; i < newCount; ++i)
                holdFrozenPitch (i, divisionNotes[(size_t) i]);
    }

    if (frozenPitchMoved)
        ++frozenTranspositions;
}

int MelodyProcessor::nearestNoteInChord (int note, const std::vector<int>& chord) const
{
    int best = -1;
    for (auto pitchClass : chord)
        for (int candidate = 24; candidate <= 108; ++candidate)
            if (((candidate % 12) + 12) % 12 == pitchClass
                && (best < 0 || std::abs (candidate - note) < std::abs (best - note)))
                best = candidate;
    return best;
}

void MelodyProcessor::transposeFrozenLoop (int diff, const std::array<int, 64>& selected, int count)
{
    for (auto& entry : divisionNotes)
        if (entry >= 0)
            entry = juce::jlimit (0, 127, entry + diff);

    // The transposed values go back to the parameters too (the message timer writes them), or
    // the next parameter refresh would copy the old ones over the cache again. Until then the
    // refresh leaves these divisions alone: their bits go up before their values change.
    const auto limit = std::min (count, (int) chordSequence.size());
    if (limit <= 0)
        return;
    transposedFrozenPitchPending.fetch_or (limit >= 64 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << limit) - 1);
    for (int i = 0; i < limit; ++i)
    {
        const auto value = getDivisionPitchValue (i, juce::jlimit (0, 127, selected[(size_t) i] + diff));
        transposedFrozenPitch[(size_t) i] = value;
        divisionPitchCache[(size_t) i] = value;
    }
    ++frozenTranspositions;
}

void MelodyProcessor::applyMidiTonic (int midiTonic)
{
    if (midiTonic < 0 || midiTonic > 11 || midiTonic == tonic || chordSequence.empty())
        return;

    const auto diff = foldTonicDifference (midiTonic - tonic);
    tonic = midiTonic;
    pendingMidiTonic = midiTonic;

    const auto count = (int) chordSequence.size();
    const bool keepSelection = frozen.load() && ! divisionNotes.empty() && (int) divisionNotes.size() == count;
    std::array<int, 64> selected {};
    const auto selectedCount = std::min (64, count);
    if (keepSelection)
        for (int i = 0; i < selectedCount; ++i)
            selected[(size_t) i] = noteSelectedBy (divisionPitchCache[(size_t) i].load(), i);

    for (auto& chord : chordSequence)
        for (auto& pitchClass : chord)
            pitchClass = (((pitchClass + diff) % 12) + 12) % 12;

    chordsChanged = true;
    rebuildDivisionNoteLists();

    if (keepSelection)
    {
        transposeFrozenLoop (diff, selected, selectedCount);
        loopNotes.assign (divisionNotes.begin(), divisionNotes.end());
    }
    else
    {
        loopNotes.clear();
    }

    transposeMelody (diff);
}

//==============================================================================
void MelodyProcessor::followHost (const HostPosition& position, bool resumed)
{
    hostBpmValid = position.hasBpm && std::isfinite (position.bpm) && position.bpm > 0.0;
    if (hostBpmValid)
    {
        hostBpm = position.bpm;
        if (std::abs (hostBpm - lastReportedHostBpm.load()) > 0.001)
        {
            lastReportedHostBpm = hostBpm;
            hostTempoChanged = true; // written to the state by the message thread's timer
        }
    }

    const bool hostIsPlaying = position.playing;
    const bool hostIsRecording = position.recording;

    const bool nowPlaying = hostIsPlaying || hostIsRecording;

    // While sync was off nobody watched the host, so what hostPlaying says may be stale. Following
    // it again joins a host that plays; a stopped host leaves the play button's playback alone.
    if (resumed)
    {
        hostPlaying.store (nowPlaying);
        if (nowPlaying)
        {
            manualStart = false;
            if (! playing.load())
                startPlayback();
        }
        return;
    }

    // Only this thread writes hostPlaying: a store when it changes, not a locked exchange per block.
    if (hostPlaying.load (std::memory_order_relaxed) == nowPlaying)
        return;
    hostPlaying.store (nowPlaying);

    if (! hostIsPlaying && ! hostIsRecording)
    {
        stopPlayback();
    }
    else
    {
        manualStart = false;
        if (! playing.load())
            startPlayback();
    }
}

void MelodyProcessor::handleTransitions (juce::MidiBuffer& hostMidi, const BlockSettings& settings)
{
    bool end = std::exchange (notesToEnd, false);
    if (endNotesRequested.exchange (false))
        end = true;

    const bool isPlaying = playing.load();
    if (isPlaying != lastPlaying)
    {
        end = end || ! isPlaying;
        lastPlaying = isPlaying;
    }

    if (settings.muted != lastInstanceMute)
    {
        end = end || settings.muted;
        lastInstanceMute = settings.muted;
    }

    if (outputChanged.load())
        end = true;

    if (tuning.outputMode == 0
        && tuningStage.configurationChanged (settings.retuning(), settings.bendRange))
        end = true;

    if (end)
        endSoundingNotes (hostMidi);
}

void MelodyProcessor::endSoundingNotes (juce::MidiBuffer& hostMidi)
{
    soundingNotes.endAll (hostMidi, 0);
    heldLoopNote = -1;
    heldLoopNoteDivision = -1;
    tiedLoopNote = -1;
    pendingLoopNoteOff = -1;
    pendingLoopNoteOffDelay = 0;
    heldMelodyNote = -1;
}

//==============================================================================
void MelodyProcessor::runPulses (const HostPosition* position, double sampleRate)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        sampleRate = 44100.0;

    const bool sync = dawSync.load();
    const auto multiplier = tempoMultiplier.load();
    const auto tempo = safeTempo (sync ? (hostBpmValid ? hostBpm : 120.0) * multiplier : (double) internalBpm.load());
    beatLength.follow (tempo, sampleRate);
    const auto samplesPerBeat = beatLength.samplesPerBeat;
    const auto beatsPerSample = beatLength.beatsPerSample;

    // The host's own beat position, when it gives one and the play button did not take over.
    bool followPosition = false;
    double hostBeat = 0.0;
    if (sync && ! manualStart && position != nullptr)
    {
        if (position->hasPpq)
        {
            hostBeat = position->ppq * multiplier;
            followPosition = std::isfinite (hostBeat);
        }
        else if (position->hasSamples)
        {
            hostBeat = (double) position->samples / samplesPerBeat;
            followPosition = true;
        }
    }

    PulseClock blockClock;
    std::int64_t blockStart = 0;
    double skipUpToBeat = -1.0e300;

    if (followPosition)
    {
        // A count-in before the song's start plays nothing.
        if (hostBeat < 0.0)
            return;

        blockClock = PulseClock { hostBeat, 0, samplesPerBeat };
        // Tolerances and the next block's expected start: the inverse serves them.
        const auto halfSample = 0.5 * beatsPerSample;
        // Only a jump back (a host loop) may play a pulse again.
        const bool continues = clockFollowedHost && hostBeat >= lastHostEndBeat - halfSample;
        const bool repeated = clockFollowedHost && hostBeat == lastHostStartBeat;
        if (continues || repeated)
            skipUpToBeat = lastPulseBeat + 1.0e-9;
        else
            lastPulseBeat = -1.0e300; // a jump (a host loop, a new "Multiple"): play on from here

        lastHostStartBeat = hostBeat;
        lastHostEndBeat = hostBeat + (double) blockSize * beatsPerSample;
        clockFollowedHost = true;
    }
    else
    {
        if (samplesPerBeat != clock.samplesPerBeat)
        {
            const auto beat = clock.beatAt (clockSample);
            clock = PulseClock { beat, clockSample, samplesPerBeat };
        }

        if (clockFollowedHost)
            lastPulseBeat = -1.0e300;

        blockClock = clock;
        blockStart = clockSample;
        clockSample += blockSize;
        clockFollowedHost = false;
    }

    const auto pulseCount = (int) pulseOnsets.size();
    blockClock.forEachPulse (blockStart, blockSize, pulseOnsets, pulseOnsetRange, beatsPerSample, [&] (int offset, int index, double beat) {
        if (beat <= skipUpToBeat)
            return;

        const auto next = index + 1 < pulseCount ? pulseOnsets[(size_t) index + 1] : 1.0;
        handlePulse (offset, (next - pulseOnsets[(size_t) index]) * samplesPerBeat);
        lastPulseBeat = beat;
    });

    if (pendingLoopNoteOff >= 0)
    {
        if (pendingLoopNoteOffDelay < blockSize)
        {
            addGeneratedNoteOff (1, pendingLoopNoteOff, std::max (0, pendingLoopNoteOffDelay));
            pendingLoopNoteOff = -1;
            pendingLoopNoteOffDelay = 0;
        }
        else
        {
            pendingLoopNoteOffDelay -= blockSize;
        }
    }
}

void MelodyProcessor::flushPendingTieOff (int upToOffset)
{
    if (pendingLoopNoteOff >= 0 && pendingLoopNoteOffDelay <= upToOffset)
    {
        addGeneratedNoteOff (1, pendingLoopNoteOff, std::max (0, pendingLoopNoteOffDelay));
        pendingLoopNoteOff = -1;
        pendingLoopNoteOffDelay = 0;
    }
}

void MelodyProcessor::handlePulse (int offset, double pulseLengthSamples)
{
    flushPendingTieOff (offset);

    tiedLoopNote = -1;
    if (heldLoopNote >= 0)
    {
        if (! flagAt (tiePattern, heldLoopNoteDivision))
        {
            addGeneratedNoteOff (1, heldLoopNote, offset);
        }
        else
        {
            // A tie still waiting from before ends here, so only one is ever pending.
            if (pendingLoopNoteOff >= 0)
                addGeneratedNoteOff (1, pendingLoopNoteOff, offset);

            tiedLoopNote = heldLoopNote;
            pendingLoopNoteOff = heldLoopNote;
            pendingLoopNoteOffDelay = offset + (int) ((float) (int) pulseLengthSamples * 0.8f);
        }
        heldLoopNote = -1;
        heldLoopNoteDivision = -1;
    }

    if (chordSequence.empty())
    {
        currentDivision = -1;
    }
    else
    {
        const auto division = (currentDivision.load() + 1) % (int) chordSequence.size();
        currentDivision = division;

        if (division == 0 && outputChanged.load())
        {
            outputChanged = false;
            loopDivision = 0;
            loopNotes.clear();
            restartMelodyForOutputSwitch();
        }
    }

    if (outputChanged.load())
        return;

    if (melodyOutput.load())
        playMelodyPulse (offset);
    else
        playLoopPulse (offset);
}

//==============================================================================
void MelodyProcessor::addGeneratedNoteOn (int channel, int key, int velocity, int sample)
{
    generatedMidi.addEvent (juce::MidiMessage::noteOn (channel, key, (juce::uint8) juce::jlimit (1, 127, velocity)), sample);
}

void MelodyProcessor::addGeneratedNoteOff (int channel, int key, int sample)
{
    generatedMidi.addEvent (juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0), sample);
}

void MelodyProcessor::commitGeneratedMidi (juce::MidiBuffer& hostMidi, const BlockSettings& settings)
{
    if (settings.muted)
        return;

    for (const auto metadata : generatedMidi)
    {
        if (metadata.samplePosition >= blockSize)
            break;

        const auto message = metadata.getMessage();
        if (message.isNoteOn())
            soundingNotes.noteOn (message.getChannel(), message.getNoteNumber());
        else if (message.isNoteOff() && ! soundingNotes.noteOff (message.getChannel(), message.getNoteNumber()))
            continue; // its note-on was never sent (muted, or already ended)

        hostMidi.addEvent (message, metadata.samplePosition);
    }
}

void MelodyProcessor::sendEvent (const char* name, int a, int b, int c, const juce::String& text)
{
    if (eventCallback)
        eventCallback (name, a, b, c, text);
}
