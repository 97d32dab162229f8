#include "engine/MelodyProcessor.h"

#include "engine/EngineLockFigures.h"
#include "engine/EngineTextParsing.h"
#include "music/ClavePattern.h"
#include "music/CorvalinTuning.h"
#include "music/Identifiers.h"
#include "processor/APVTS.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/Parameters.h"
#include "processor/SharedState.h"

std::vector<bool> getMutedColumns (const APVTS& parameterState)
{
    const auto value = parameterState.state.getProperty (IDs::mutedColumns);
    if (value.isVoid())
        return {};
    return parseFlagPattern (value.toString());
}

namespace
{
constexpr int reservedMidiBytes = 8192;

// Writes the reserved room past the list's end; the list keeps its contents and capacity.
template <typename T>
void touchReserved (std::vector<T>& list)
{
    const auto size = list.size();
    list.resize (list.capacity());
    list.resize (size);
}

// The block's MIDI buffers hold nothing between blocks worth keeping. clearQuick keeps the
// storage (a removal would shrink it).
void touchReserved (juce::MidiBuffer& buffer)
{
    buffer.clear();
    buffer.data.insertMultiple (0, 0, reservedMidiBytes);
    buffer.data.clearQuick();
}
} // namespace

MelodyProcessor::MelodyProcessor (Parameters& parametersToUse, APVTS& parameterStateToUse, CorvalinTuning& tuningToUse)
    : parameters (parametersToUse),
      parameterState (parameterStateToUse),
      tuning (tuningToUse),
      tuningStage (tuningToUse)
{
    for (auto& value : oneShotDivisionPitch)
        value.store (-1.0f);
    for (auto& value : divisionPitchCache)
        value.store (0.5f);
    for (auto& value : transposedFrozenPitch)
        value.store (0.5f);

    // Room for the largest grid, so that a running loop never allocates.
    loopNotes.reserve (64);
    divisionNotes.reserve (64);
    // The longest clave validation lets through: every digit of the longest expansion a 9.
    forcedPulses.reserve ((size_t) maxExpandedClaveLength * 9);
    chordSequence.reserve (64);
    pulseOnsets.reserve (16);
    for (auto* flags : { &claveOnsets, &accentPattern, &mutedColumns, &tiePattern })
        flags->reserve (64);
    buildDivisionNoteLists (chordSequence, divisionNoteLists);
    generatedMidi.ensureSize (reservedMidiBytes);
    outputMidi.ensureSize (reservedMidiBytes);
    tuning.outputBuffer.ensureSize (reservedMidiBytes);

    // Both generators start from the system's random source; the first draw of each computes
    // the state of its next 624 draws, which the first block after a load would otherwise pay
    // for. The draws are thrown away: nothing depends on them (a replayed run seeds both again).
    random.generator().discard (1);
    phraseGenerator.drawSyllableCount();

    messageTimer.onTick = [this] { onMessageTimer(); };
    messageTimer.startTimer (20);

    sharedState = SharedState::getInstance();
    parameterStateCallback = std::make_unique<ValueTreeChangeCallback> (
        parameterState.state, [this] { updateFromParameterState(); }, true);
    setupSharedStateCallback();
    tonic = juce::jlimit (0, 11, activeSharedState().getTonic());
    updateParameterCache();
}

void MelodyProcessor::prepareToPlay()
{
    // One short hold per list rather than one long one: a host that keeps processing while it
    // prepares again never waits for all of it at once.
    const auto touch = [this] (auto& item)
    {
        const MessageThreadEngineLock lock (engineMutex);
        touchReserved (item);
    };
    for (auto* list : { &loopNotes, &divisionNotes })
        touch (*list);
    for (auto* flags : { &forcedPulses, &claveOnsets, &accentPattern, &mutedColumns, &tiePattern })
        touch (*flags);
    touch (chordSequence);
    touch (pulseOnsets);
    for (auto& list : divisionNoteLists)
        touch (list);
    for (auto* buffer : { &generatedMidi, &outputMidi, &tuning.outputBuffer })
        touch (*buffer);

    rehearseFirstBlock();
}

void MelodyProcessor::rehearseFirstBlock()
{
    // The settings, chords and clave as this thread last handed them over; the draws are the
    // rehearsal's own, so nothing the engine plays depends on them.
    const std::vector<std::vector<int>> fallbackChords { { 0, 4, 7 } };
    const auto& chords = lastSent.chords.empty() ? fallbackChords : lastSent.chords;

    // The loop's first pass: the clave's tension (its rolls are a few inline instructions).
    drawRhythmicTension (lastSent.claveOnsets, cache.corvalinRhythmicTension.load(), rehearsalRandom,
                         rehearsalForcedPulses);

    // The first phrase.
    auto& generator = rehearsalGenerator;
    generator.applySettings (phraseSettings());
    generator.setChordSequence (chords);

    generator.position = 0;
    const auto wordCount = (generator.settings.wordsMin + generator.settings.wordsMax) / 2;
    auto words = generator.generateWords (wordCount, false, nullptr);
    const auto next = generator.generateWords (wordCount, true, &words);
    if (const auto gap = generator.phraseGap (contentLength (words), contentLength (next)); gap >= 1)
        appendRestWord (words, gap);
    generator.choosePitches (words, generator.middleOfRange());
    shapeVelocities (words);
}

MelodyProcessor::~MelodyProcessor()
{
    cancelPendingUpdate();
    messageTimer.stopTimer();
    sharedStateCallback.reset();
    parameterStateCallback.reset();
}

SharedState& MelodyProcessor::activeSharedState() const
{
    if (owner != nullptr)
        return owner->getSharedState();
    return *sharedState;
}

void MelodyProcessor::setupSharedStateCallback()
{
    auto& state = activeSharedState();
    auto callback = std::make_unique<ValueTreeChangeCallback> (state.state, [this] { updateFromSharedState(); }, true);
    sharedStateCallback = std::move (callback);
}

void MelodyProcessor::setRandomSeed (std::uint32_t seed)
{
    const MessageThreadEngineLock lock (engineMutex);
    random.seed (seed);
    phraseGenerator.seed (random.generator()());
}

//==============================================================================
bool MelodyProcessor::sendCommand (EngineCommand&& command)
{
    disposeReturnedCommands();

    if (commandQueue.tryEnqueue (std::move (command)))
        return true;

    commandRefused = true;
    return false;
}

void MelodyProcessor::onMessageTimer()
{
    if (hostTempoChanged.exchange (false))
        handleAsyncUpdate();

    writeBackTransposedFrozenPitches();

    disposeReturnedCommands();

    if (std::exchange (commandRefused, false))
    {
        updateFromSharedState();
        updateFromParameterState();
    }
}

void MelodyProcessor::disposeReturnedCommands()
{
    EngineCommand old;
    while (disposalQueue.tryDequeue (old))
        old = EngineCommand {};
}

void MelodyProcessor::refreshFromState()
{
    {
        // The audio thread is the queue's only consumer; holding the mutex keeps it out while
        // the stale commands are taken. They are freed after it is released.
        std::vector<EngineCommand> stale;
        stale.reserve (commandQueue.capacity() + 1);
        {
            const MessageThreadEngineLock lock (engineMutex);
            EngineCommand command;
            while (stale.size() < stale.capacity() && commandQueue.tryDequeue (command))
                stale.push_back (std::move (command));
        }
    }

    lastSent = LastSent {};
    updateFromSharedState();
    updateFromParameterState();
    rehearseFirstBlock();
}

//==============================================================================
void MelodyProcessor::updateFromSharedState()
{
    auto& state = activeSharedState();
    const auto& tree = state.state;

    internalBpm = state.getBpm();
    dawSync = state.getDawSync();
    tuningEnabled = (bool) tree.getProperty (IDs::tuningEnabled, false);
    tempoMultiplier = parseTempoMultiplier (state.getTempoMultiplier());

    auto onsets = pulseOnsetsFromSwing (state.getSwing());
    if (! lastSent.sharedValid || onsets != lastSent.pulseOnsets)
    {
        auto copy = onsets;
        if (sendCommand (PulseOnsets { std::move (copy) }))
            lastSent.pulseOnsets = std::move (onsets);
    }

    auto chords = state.getChordSequence();
    if (! lastSent.sharedValid || chords != lastSent.chords)
    {
        ChordUpdate update { chords, frozen.load(), juce::jlimit (0, 11, state.getTonic()), {} };
        buildDivisionNoteLists (update.chords, update.noteLists);
        for (auto& list : update.noteLists)
            touchReserved (list);
        if (sendCommand (std::move (update)))
            lastSent.chords = std::move (chords);
    }

    if (state.getClave().isNotEmpty())
    {
        auto flags = claveOnsetsFromExpandedClave (state.getExpandedClave(), state.getRhythmicDisplacement());
        if (! lastSent.claveSent || flags != lastSent.claveOnsets)
        {
            auto copy = flags;
            if (sendCommand (ClaveOnsets { std::move (copy) }))
            {
                lastSent.claveOnsets = std::move (flags);
                lastSent.claveSent = true;
            }
        }
    }

    lastSent.sharedValid = true;
}

void MelodyProcessor::updateFromParameterState()
{
    const auto& tree = parameterState.state;

    const bool newMelodyOutput = tree.getProperty (IDs::melodyOutput, false);
    if (melodyOutput.exchange (newMelodyOutput) != newMelodyOutput)
        outputChanged = true;

    fixedBeginningPosition = (int) tree.getProperty (IDs::fixedBeginningPosition, 0);
    fixedEndingPosition = (int) tree.getProperty (IDs::fixedEndingPosition, 0);

    const bool newFrozen = ! parameters.generate->get();
    const bool wasFrozen = frozen.exchange (newFrozen);
    if (newFrozen && ! wasFrozen && ! newMelodyOutput && stateLoadsRunning == 0)
        publishFrozenLoopPitches();

    instanceMute = parameters.instanceMute->get();
    publishBendRange();

    updateParameterCache();

    auto sendFlags = [this] (std::vector<bool>& last, std::vector<bool> flags, auto makeCommand) {
        // The first refresh always sends, so that an empty pattern reaches a fresh engine too.
        if (lastSent.parameterValid && flags == last)
            return;
        auto copy = flags;
        if (sendCommand (makeCommand (std::move (copy))))
            last = std::move (flags);
    };

    sendFlags (lastSent.accentPattern, parseFlagPattern (tree.getProperty (IDs::accentPattern).toString()),
               [] (std::vector<bool> f) { return EngineCommand { AccentPattern { std::move (f) } }; });
    sendFlags (lastSent.tiePattern, parseFlagPattern (tree.getProperty (IDs::tiePattern).toString()),
               [] (std::vector<bool> f) { return EngineCommand { TiePattern { std::move (f) } }; });
    sendFlags (lastSent.mutedColumns, getMutedColumns (parameterState),
               [] (std::vector<bool> f) { return EngineCommand { MutedColumns { std::move (f) } }; });
    lastSent.parameterValid = true;
}

void MelodyProcessor::updateParameterCache()
{
    cache.corvalinDensity = parameters.corvalinDensity->get();
    cache.corvalinNovelty = parameters.corvalinNovelty->get();
    cache.corvalinRhythmicTension = parameters.corvalinRhythmicTension->get();
    cache.corvalinRangeBottom = parameters.corvalinRangeBottom->get();
    cache.corvalinRangeTop = parameters.corvalinRangeTop->get();
    cache.velocityRangeBottom = parameters.velocityRangeBottom->get();
    cache.velocityRangeTop = parameters.velocityRangeTop->get();
    cache.melodyRangeBottom = parameters.melodyRangeBottom->get();
    cache.melodyRangeTop = parameters.melodyRangeTop->get();
    cache.phraseNovelty = parameters.phraseNovelty->get();
    cache.syllableLength = parameters.syllableLength->get();
    cache.wordsPerPhraseMin = parameters.wordsPerPhraseMin->get();
    cache.wordsPerPhraseMax = parameters.wordsPerPhraseMax->get();
    cache.minPhraseSpacing = parameters.minPhraseSpacing->get();
    cache.phraseMode = parameters.phraseMode->getIndex();

    for (size_t i = 0; i < divisionPitchCache.size(); ++i)
    {
        // A division whose transposed pitch has not reached its parameter yet keeps the cache's
        // value. The value is read before the bit: when the audio thread transposes in between,
        // the exchange fails and its value stays.
        auto seen = divisionPitchCache[i].load();
        if ((transposedFrozenPitchPending.load() >> i) & 1u)
            continue;
        divisionPitchCache[i].compare_exchange_strong (seen, parameters.divisionPitch[i]->get());
    }

    phraseInputsVersion.fetch_add (1, std::memory_order_release);
}

void MelodyProcessor::writeBackTransposedFrozenPitches()
{
    if (transposedFrozenPitchPending.load() == 0)
        return;

    std::uint64_t written = 0;
    std::uint32_t transposition = 0;
    std::array<float, 64> values {};
    {
        const MessageThreadEngineLock lock (engineMutex);
        written = transposedFrozenPitchPending.load();
        transposition = frozenTranspositions;
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = transposedFrozenPitch[i].load();
    }

    // The host hears of the values outside the lock.
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (((written >> i) & 1u) == 0)
            continue;
        auto* parameter = parameters.divisionPitch[i];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (values[i]);
        parameter->endChangeGesture();
    }

    // A transposition meanwhile left newer values: they go at the next tick.
    const MessageThreadEngineLock lock (engineMutex);
    if (transposition == frozenTranspositions)
        transposedFrozenPitchPending.fetch_and (~written);
}

void MelodyProcessor::dropTransposedFrozenPitches()
{
    if (transposedFrozenPitchPending.load() == 0)
        return;
    const MessageThreadEngineLock lock (engineMutex);
    transposedFrozenPitchPending = 0;
    ++frozenTranspositions;
}

void MelodyProcessor::setStateLoadRunning (bool running)
{
    if (running && stateLoadsRunning == 0)
        dropTransposedFrozenPitches();
    stateLoadsRunning += running ? 1 : -1;
    if (! running && stateLoadsRunning == 0)
        publishBendRange();
}

void MelodyProcessor::publishBendRange()
{
    // A load takes the tree through mixtures of the old setting and the new one (a preset
    // replaces the instance's MPE settings, which are then written back one by one): the audio
    // thread must retune with none of them.
    if (stateLoadsRunning > 0)
        return;

    const auto& tree = parameterState.state;
    const bool mpe = tree.getProperty (IDs::mpeEnabled, false);
    bendRange.store (mpe ? APVTS::readMpeSettings (tree).pitchBendRange : APVTS::readPitchBendRange (tree));
}

void MelodyProcessor::publishFrozenLoopPitches()
{
    // The values are read under the lock; the host hears of them after it is released, so the
    // audio thread never waits for the host's handling of 64 parameter changes.
    std::array<float, 64> values;
    values.fill (-1.0f);
    {
        const MessageThreadEngineLock lock (engineMutex);
        const auto count = std::min<int> (64, (int) divisionNotes.size());
        for (int i = 0; i < count; ++i)
            if (const auto note = divisionNotes[(size_t) i]; note >= 0 && note <= 127)
                values[(size_t) i] = getDivisionPitchValue (i, note);
    }

    for (size_t i = 0; i < values.size(); ++i)
    {
        if (values[i] < 0.0f)
            continue;
        auto* parameter = parameters.divisionPitch[i];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (values[i]);
        parameter->endChangeGesture();
    }
}

void MelodyProcessor::handleAsyncUpdate()
{
    auto& state = activeSharedState();
    if (state.setterSuppressionCount.load() > 0)
        return;

    state.state.setProperty (IDs::dawBpm, lastReportedHostBpm.load(), nullptr);
}

//==============================================================================
std::vector<bool> MelodyProcessor::getEmptyDivisions()
{
    const MessageThreadEngineLock lock (engineMutex);
    std::vector<bool> empty;
    empty.reserve (divisionNotes.size());
    for (auto note : divisionNotes)
        empty.push_back (note < 0);
    return empty;
}
