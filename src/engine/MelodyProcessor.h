#pragma once

#include "engine/EngineCommand.h"
#include "engine/EngineRandom.h"
#include "engine/HostPosition.h"
#include "engine/MelodyTypes.h"
#include "engine/PhraseGenerator.h"
#include "engine/PulseClock.h"
#include "engine/SoundingNotes.h"
#include "engine/SpscQueue.h"
#include "engine/TuningOutputStage.h"
#include "engine/ValueTreeChangeCallback.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

struct Parameters;
class APVTS;
class CorvalinTuning;
class SharedState;
class CorvalinAudioProcessor;

// The per-division flags of the parameter tree's "mutedColumns" text. Message thread.
std::vector<bool> getMutedColumns (const APVTS& parameterState);

// The note generator of one plug-in instance. The message thread feeds it through atomics and a
// command queue; `process` runs on the audio thread under `engineMutex` for a whole block and
// never reads a value tree, allocates, or opens a system resource.
class MelodyProcessor : private juce::AsyncUpdater
{
public:
    using EventCallback = std::function<void (juce::String event, int, int, int, juce::String text)>;
    using MelodyCallback = std::function<void (const Melody&, int cycle, int division, bool frozen, bool inPlace)>;

    MelodyProcessor (Parameters& parameters, APVTS& parameterState, CorvalinTuning& tuning);
    ~MelodyProcessor() override;

    MelodyProcessor (const MelodyProcessor&) = delete;
    MelodyProcessor& operator= (const MelodyProcessor&) = delete;

    // Audio thread. `host`: the host's transport for this block, or null when it gives none.
    void processAtPosition (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi, const HostPosition* host,
                            int midiTonic, double sampleRate);
    // The same, asking a JUCE play head (null: none) for the position while the engine follows the host.
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi, juce::AudioPlayHead* playHead,
                  int midiTonic, double sampleRate);
    // A block that generates nothing (empty, or while generation is paused): the host's MIDI
    // only passes the tuning stage.
    void processTuningOnly (juce::MidiBuffer& hostMidi);

    // A host's reset (any thread): the notes still sounding end at the start of the next block.
    void endSoundingNotesAtNextBlock() noexcept { endNotesRequested.store (true); }

    // Callers hold engineMutex (the play button, and `process` itself when it follows the host).
    void startPlayback();
    void stopPlayback();

    // Message thread, while no block runs (the host's prepareToPlay or CLAP activate): writes
    // once into the room reserved for the audio thread, so that the first block after a load
    // finds its memory mapped and cached rather than taking page faults.
    void prepareToPlay();

    // Message thread.
    void setupSharedStateCallback();
    void refreshFromState();
    // Raised while a state or preset replaces the trees: the parameters then hold the
    // document's values, which the engine's own frozen pitches must not overwrite, and the MPE
    // settings pass through mixtures no block may retune with: the bend range goes to the audio
    // thread when the last load ends.
    void setStateLoadRunning (bool running);
    void updateFromSharedState();
    void updateFromParameterState();
    void updateParameterCache();
    // Hands a frozen transposition's pitches to the parameters now rather than at the next
    // timer tick: a save must read them there.
    void writeBackTransposedFrozenPitches();

    // Message thread, with engineMutex held by the caller (the grid). False when the division
    // stayed as it was (outside the pattern, or no note to switch on).
    bool toggleDivisionNote (int division);

    // Message thread; each takes engineMutex itself.
    std::vector<bool> getEmptyDivisions();
    juce::ValueTree createFrozenState();
    // savedTonic: the tonic the material was saved at, when known. The engine takes it as its
    // own, so the chord update that brings the restored setting transposes nothing.
    void restoreFrozenState (const juce::ValueTree& frozenState, std::optional<int> savedTonic = {});
    void requestPlayPhraseNow(); // "Play Phrase Now": honoured in Direct Mode while playing

    // The engine's copy of the shared state's "dawSync"; any thread (the play button reads it
    // under engineMutex).
    bool isDawSyncEnabled() const noexcept { return dawSync.load(); }

    // Note lists of the accompaniment; audio thread, or message thread under engineMutex.
    void getDivisionNotes (int division, std::vector<int>& out) const;
    float getDivisionPitchValue (int division, int note) const;

    // Replays a run: seeds the generator of the loop's rolls. Message thread, before playing.
    void setRandomSeed (std::uint32_t seed);

    // Every division's notes (24-108 in its chord's pitch classes, ascending) into `lists`,
    // which keeps at least 64 lists with room for 128 notes each, so that a later rebuild in
    // place does not allocate. Any thread; allocates only when `lists` lacks that room.
    static void buildDivisionNoteLists (const std::vector<std::vector<int>>& chords,
                                        std::vector<std::vector<int>>& lists);

    // --- Shared with other threads --------------------------------------------------------

    CorvalinAudioProcessor* owner = nullptr; // set once by the processor after construction

    // Held by `process` for a whole block and by every editor operation on audio-side data.
    std::mutex engineMutex;

    SpscQueue<DivisionPitchReport> pitchReportQueue { 255 }; // audio thread -> processor timer

    std::atomic<bool> playing { false };        // written under engineMutex, read by the editor
    std::atomic<int> currentDivision { -1 };    // audio thread -> editor timers
    std::atomic<bool> hostPlaying { false };    // audio thread -> play button
    bool followedHostLastBlock = false;         // audio thread only
    std::atomic<int> pendingMidiTonic { -1 };   // audio thread -> processor timer (exchange)
    bool manualStart = false;                   // under engineMutex (play button, process)
    bool playPhraseNowRequested = false;        // under engineMutex (melody panel, process)

    // Grid pitch sliders -> audio thread: 0..1 once, -1 when taken.
    std::array<std::atomic<float>, 64> oneShotDivisionPitch;

    // The block's complete output before retuning; read by the processor right after `process`
    // on the audio thread.
    juce::MidiBuffer outputMidi;

    EventCallback eventCallback;   // under engineMutex; empty unless a test sets it
    MelodyCallback melodyCallback; // under engineMutex; empty unless a test sets it

private:
    // Message thread -> audio thread: parameter values, refreshed on every parameter-tree change.
    struct ParameterCache
    {
        std::atomic<int> corvalinDensity { 0 }, corvalinNovelty { 0 }, corvalinRhythmicTension { 0 };
        std::atomic<int> corvalinRangeBottom { 0 }, corvalinRangeTop { 0 };
        std::atomic<int> velocityRangeBottom { 0 }, velocityRangeTop { 0 };
        std::atomic<int> melodyRangeBottom { 0 }, melodyRangeTop { 0 };
        std::atomic<int> phraseNovelty { 0 }, syllableLength { 0 };
        std::atomic<int> wordsPerPhraseMin { 0 }, wordsPerPhraseMax { 0 }, minPhraseSpacing { 0 };
        std::atomic<int> phraseMode { 0 };
    };

    // Message thread (bookkeeping of what the audio thread was last sent).
    struct LastSent
    {
        bool sharedValid = false, parameterValid = false;
        std::vector<double> pulseOnsets;
        std::vector<std::vector<int>> chords;
        std::vector<bool> claveOnsets, accentPattern, tiePattern, mutedColumns;
        bool claveSent = false;
    };

    void handleAsyncUpdate() override;
    SharedState& activeSharedState() const;

    // Message thread, after prepare and restore: runs what the first block of playback runs
    // (the first phrase, the loop's first pass) on generators and lists of its own, so that
    // block finds the code in the caches the cores share. Touches nothing the engine plays.
    void rehearseFirstBlock();

    // Message thread: queue hand-over.
    bool sendCommand (EngineCommand&& command);
    void onMessageTimer();
    void disposeReturnedCommands();
    void publishFrozenLoopPitches();
    // Stores the bend range the parameter tree's MPE settings give, except while a load runs:
    // the load's end publishes the range it leaves.
    void publishBendRange();
    void dropTransposedFrozenPitches(); // the loaded document's pitches win

    // The settings the message thread may switch while a block runs, read once at the block's
    // start: the check that ends the sounding notes when the retuning changes, the muting of what
    // the block plays and the retuning itself all work with the same ones. A switch landing
    // between two of them would otherwise retune a note the check had not seen coming, and the
    // next block's check would end it at once.
    struct BlockSettings
    {
        bool muted = false;
        bool tuningEnabled = false;
        double bendRange = 2.0;

        bool retuning() const noexcept { return tuningEnabled && ! muted; }
    };

    // Audio thread, block processing.
    BlockSettings readBlockSettings() const noexcept;
    void applyCommands();
    void applyChordUpdate (ChordUpdate& update);
    void applyMidiTonic (int midiTonic);
    void transposeFrozenLoop (int diff, const std::array<int, 64>& selected, int count);
    int nearestNoteInChord (int note, const std::vector<int>& chord) const;
    // `resumed`: the previous block did not follow the host (sync was off, or no play head).
    void followHost (const HostPosition& position, bool resumed);
    void handleTransitions (juce::MidiBuffer& hostMidi, const BlockSettings& settings);
    void endSoundingNotes (juce::MidiBuffer& hostMidi);
    void runPulses (const HostPosition* position, double sampleRate);
    void handlePulse (int offset, double pulseLengthSamples);
    void flushPendingTieOff (int upToOffset);
    void commitGeneratedMidi (juce::MidiBuffer& hostMidi, const BlockSettings& settings);
    void retune (juce::MidiBuffer& midi, const BlockSettings& settings);
    void addGeneratedNoteOn (int channel, int key, int velocity, int sample);
    void addGeneratedNoteOff (int channel, int key, int sample);
    void sendEvent (const char* name, int a, int b, int c, const juce::String& text);
    juce::String playbackModeText() const;

    // Audio thread, accompaniment loop.
    void playLoopPulse (int offset);
    void playGeneratedDivision (int division, int offset);
    void playFrozenDivision (int division, int offset);
    void strikeLoopNote (int note, int velocity, int division, int offset);
    int loopVelocity (int division) const;
    void rebuildDivisionNoteLists();
    const std::vector<int>* divisionNoteList (int division) const;
    void applyRhythmicTension (const std::vector<bool>& onsets);
    // Moves some of the clave's onsets to a neighbour (tension in percent); any thread, with
    // its own generator and list.
    static void drawRhythmicTension (const std::vector<bool>& onsets, int tension, EngineRandom& random,
                                     std::vector<bool>& forcedPulses);
    int noteSelectedBy (float value, int division) const;
    // The note a pitch value selects among the notes 24-108 of `chord` moved by `shift`
    // semitones; -1 when there are none. Any thread; allocates nothing.
    static int noteSelectedInChord (float value, const std::vector<int>& chord, int shift);
    void writeDivisionNote (int division, int note);
    // One of the division's loop candidates, drawn from the loop's generator; -1, and no draw,
    // when it has none.
    int randomCandidate (int division);

    // --- Melody side: call points filled by the phrase code ----------------------------------
    void updatePhraseGenerator (bool always = false); // step 4 of a block: chords and settings
    PhraseGenerator::Settings phraseSettings() const;  // from the inputs; any thread
    void playMelodyPulse (int offset);         // one pulse of the melody on channel 2
    void rewindMelody();                       // back to the first division, with a new phrase due
    void restartMelodyForOutputSwitch();       // at division 0 after the output was switched
    void transposeMelody (int diff);           // the tonic moved by diff semitones
    void adaptFrozenMelody (int newDivisionCount);
    void resetMelodyForStart();                // inside startPlayback
    void keepMelodyOnStop();                   // inside stopPlayback
    void regenerateMelody();
    void handleMelodyEnd();
    void buildFirstPhrase();
    void loadPendingPhrase();
    void recomputePhraseGap (bool freezeVariant);
    void notifyMelodyChanged (const Melody& melody, bool inPlace);
    void freezeMelody();
    void reloadFrozenLoop();
    void restoreFrozenMelodyAtStart();
    void buildFrozenLoop (int divisionCount);
    void alignGeneratorToFrozenPhrase();
    // The rest after a frozen phrase that brings the next pass back to the onset's division.
    static int frozenClosingRest (const Melody& frozenPhrase, int onsetPosition, int divisionCount);

    // --- References and ownership (message thread unless noted) -----------------------------
    Parameters& parameters;
    APVTS& parameterState;
    CorvalinTuning& tuning;
    std::shared_ptr<SharedState> sharedState;

    SpscQueue<EngineCommand> commandQueue { 127 };   // message thread -> audio thread
    // audio thread -> message thread (old lists). sendCommand empties it before every enqueue, so
    // it never holds more than the command queue's ring plus one: it cannot fill, and the audio
    // thread never has to free a command itself.
    SpscQueue<EngineCommand> disposalQueue { 256 };
    // Message thread: sends the inputs again while a command was refused by a full queue, and
    // hands a new host tempo to the shared state.
    struct MessageThreadTimer : juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };
    MessageThreadTimer messageTimer;
    bool commandRefused = false;

    int stateLoadsRunning = 0;                       // message thread
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback;
    std::unique_ptr<ValueTreeChangeCallback> parameterStateCallback;
    LastSent lastSent;                               // message thread
    // Message thread: the rehearsal's own generators and list; nothing plays what they draw.
    PhraseGenerator rehearsalGenerator;
    EngineRandom rehearsalRandom { 1u };
    std::vector<bool> rehearsalForcedPulses;

    // --- Inputs written on the message thread, read on the audio thread ----------------------
    std::atomic<bool> melodyOutput { false };
    std::atomic<bool> outputChanged { false };       // both threads: set on a switch, cleared at division 0
    std::atomic<int> fixedBeginningPosition { 0 }, fixedEndingPosition { 0 };
    std::atomic<bool> frozen { false };
    // Message thread writes (the parameter tree's refresh), audio thread reads once per block
    // (readBlockSettings).
    std::atomic<bool> instanceMute { false };
    std::atomic<int> internalBpm { 0 };
    std::atomic<bool> dawSync { false };
    std::atomic<double> tempoMultiplier { 1.0 };
    // Message thread writes (the shared state's refresh), audio thread reads once per block
    // (readBlockSettings).
    std::atomic<bool> tuningEnabled { false };
    // The channel bend range (semitones) notes are retuned with: the MPE range while MPE Mode is
    // on, the plain one otherwise. Mode and ranges reach the audio thread as this one value, so
    // a block never pairs one setting's mode with another's range. Message thread writes (see
    // publishBendRange), audio thread reads once per block (readBlockSettings).
    std::atomic<double> bendRange { 2.0 };
    static_assert (std::atomic<double>::is_always_lock_free);
    ParameterCache cache;
    // Raised after every refresh of the cache and the fixed positions: a block hands the phrase
    // settings to the generator only when it moved (most blocks read this one word).
    std::atomic<std::uint32_t> phraseInputsVersion { 1 };
    std::array<std::atomic<float>, 64> divisionPitchCache; // message thread, and the audio thread on a frozen transpose
    // A frozen transposition's pitches on their way to the parameters. Until the message timer
    // has written them, the parameters still hold the old pitches, which a cache refresh must
    // not copy over the new ones. The audio thread (under engineMutex) raises a division's bit
    // before it writes the value, and counts the transposition; the message thread clears the
    // bits under engineMutex once the parameters hold the values and no newer transposition came.
    std::array<std::atomic<float>, 64> transposedFrozenPitch;
    std::atomic<std::uint64_t> transposedFrozenPitchPending { 0 };
    std::uint32_t frozenTranspositions = 0; // under engineMutex
    std::atomic<bool> chordsChanged { false };
    std::atomic<double> lastReportedHostBpm { 0.0 }; // audio thread -> handleAsyncUpdate
    std::atomic<bool> hostTempoChanged { false };    // audio thread -> message thread timer

    // --- Delivered by commands, then audio thread only -------------------------------------
    std::vector<std::vector<int>> chordSequence;
    int tonic = 0;
    std::vector<double> pulseOnsets;
    PulseOnsetRange pulseOnsetRange; // of pulseOnsets, worked out when they arrive
    std::vector<bool> claveOnsets, accentPattern, mutedColumns, tiePattern;
    static constexpr size_t maxDivisionNoteLists = 64, divisionNoteListRoom = 128;
    std::vector<std::vector<int>> divisionNoteLists; // 64 lists with room, `divisionNoteListCount` used
    int divisionNoteListCount = 0;

    // --- Generator and transport state (audio thread, or under engineMutex) ------------------
    bool lastPlaying = false, lastInstanceMute = false;
    BeatLength beatLength; // at the tempo and sample rate of the last block with pulses
    std::uint32_t appliedPhraseInputsVersion = 0; // the phraseInputsVersion the generator has
    bool notesToEnd = false;      // start or stop asked for the sounding notes to end
    std::atomic<bool> endNotesRequested { false }; // any thread sets, the audio thread clears
    int blockSize = 0;
    double hostBpm = 120.0;
    bool hostBpmValid = false;
    PulseClock clock;             // the internal clock
    std::int64_t clockSample = 0; // samples since playback started on the internal clock
    bool clockFollowedHost = false;
    double lastHostStartBeat = 0.0, lastHostEndBeat = 0.0; // host beats of the previous block
    double lastPulseBeat = -1.0e300; // beat of the last pulse handled, on the clock in use

    int loopDivision = 0;
    std::vector<int> loopNotes, divisionNotes;
    int heldLoopNote = -1, heldLoopNoteDivision = -1;
    int tiedLoopNote = -1;
    int pendingLoopNoteOff = -1, pendingLoopNoteOffDelay = 0;
    std::vector<bool> forcedPulses;
    bool lastFrozenLoop = false;
    bool frozenLoopRestored = false; // under engineMutex: a restore set divisionNotes, no chord update since
    int heldMelodyNote = -1;
    EngineRandom random;

    juce::MidiBuffer generatedMidi;
    SoundingNotes soundingNotes;  // what this engine sent and has not ended
    TuningOutputStage tuningStage;

    // --- Melody state (the phrase code) -------------------------------------------------------
    Melody currentMelody, frozenMelody, frozenLoop, pendingPhrase;
    MelodyNotes flattenedMelody, frozenLoopNotes;
    bool pendingPhraseReady = false;
    int melodyPosition = 0;
    int phraseOnsetPosition = -1;
    int noteDivisionCounter = 0;
    bool restartPending = true;
    bool restartAfterRestore = false; // a state was restored while playing
    bool frozenStateRestored = false;
    bool lastFrozenMelody = false;
    int melodyStartCycle = 0, melodyStartDivision = 0, melodyEndCycle = 0, melodyEndDivision = 0;
    PhraseGenerator phraseGenerator;

    friend class EngineFixture;
    friend class MelodyTestAccess;
};
