#include "ProcessorTestSupport.h"

#include "music/Identifiers.h"
#include "processor/KeyboardEventFifo.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
juce::MidiBuffer notesOn (std::initializer_list<std::tuple<int, int, int>> channelNoteVelocity)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& [channel, note, velocity] : channelNoteVelocity)
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity), position++);
    return midi;
}

// Runs blocks until the engine has taken the queued state and the timer has run.
int tonicAfter (CorvalinAudioProcessor& processor, juce::MidiBuffer midi)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer empty;
    processor.processBlock (buffer, empty);
    processor.processBlock (buffer, midi);
    pumpMessages (80);
    return processor.getSharedState().getTonic();
}
} // namespace

TEST (BlockProcessing, MidiToTonicTakesTheLastNoteOnOfChannelOne)
{
    struct Case
    {
        const char* name;
        juce::MidiBuffer midi;
        bool editorOpen, editorInput;
        int expectedTonic;
    };
    const std::vector<Case> cases {
        { "two note-ons, the last wins", notesOn ({ { 1, 62, 100 }, { 1, 67, 100 } }), false, false, 7 },
        { "channel 2 is ignored", notesOn ({ { 2, 62, 100 } }), false, false, 0 },
        { "velocity 0 is a note-off", notesOn ({ { 1, 62, 0 } }), false, false, 0 },
        { "harmony editor open", notesOn ({ { 1, 62, 100 } }), true, false, 0 },
        { "harmony editor takes the input", notesOn ({ { 1, 62, 100 } }), true, true, 0 },
    };

    for (const auto& c : cases)
    {
        CorvalinAudioProcessor processor;
        prepare (processor, 48000.0, 256);
        processor.parameterState.state.setProperty (IDs::midiInputSetsTonic, true, nullptr);
        processor.harmonyEditorOpen = c.editorOpen;
        processor.harmonyEditorMidiInput = c.editorInput;
        EXPECT_EQ (tonicAfter (processor, c.midi), c.expectedTonic) << c.name;
    }

    CorvalinAudioProcessor off;
    prepare (off, 48000.0, 256);
    EXPECT_EQ (tonicAfter (off, notesOn ({ { 1, 62, 100 } })), 0) << "MIDI to Tonic off";
}

TEST (BlockProcessing, HarmonyEditorInputReachesTheInputKeyboard)
{
    CorvalinAudioProcessor processor;
    prepare (processor, 48000.0, 256);
    processor.harmonyEditorMidiInput = true;
    juce::AudioBuffer<float> buffer (2, 256);
    auto midi = notesOn ({ { 3, 64, 90 } });
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (pumpUntil ([&] { return processor.inputKeyboardState.isNoteOn (3, 64); }));
}

TEST (BlockProcessing, DivisionPitchReportsWaitWhileGenerateIsOff)
{
    CorvalinAudioProcessor processor;
    setParameter (processor, "generate", 0.0f);
    const auto beforeFreeze = processor.parameters.divisionPitch[3]->get();

    ASSERT_TRUE (processor.engine.pitchReportQueue.tryEnqueue ({ 3, 0.25f }));
    ASSERT_TRUE (processor.engine.pitchReportQueue.tryEnqueue ({ 64, 0.75f }));
    pumpMessages (80);
    EXPECT_FLOAT_EQ (processor.parameters.divisionPitch[3]->get(), beforeFreeze);

    setParameter (processor, "generate", 1.0f);
    pumpUntil ([&] { return processor.parameters.divisionPitch[3]->get() == 0.25f; });
    EXPECT_FLOAT_EQ (processor.parameters.divisionPitch[3]->get(), 0.25f);
    DivisionPitchReport left;
    EXPECT_FALSE (processor.engine.pitchReportQueue.tryDequeue (left)) << "index 64 is dropped";
}

TEST (BlockProcessing, SurvivesWhatHostsDo)
{
    CorvalinAudioProcessor processor;
    MovingPlayHead playHead;
    juce::MidiBuffer midi;

    // Before any prepareToPlay, and with empty blocks.
    juce::AudioBuffer<float> early (2, 128);
    early.applyGain (0.0f);
    early.setSample (0, 5, 1.0f);
    processor.processBlock (early, midi);
    EXPECT_EQ (early.getMagnitude (0, 128), 0.0f);
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);

    processor.getSharedState().setDawSync (true);
    juce::Random random (42);
    for (const double rate : { 44100.0, 96000.0, 22050.0 })
    {
        prepare (processor, rate, 1024);
        playHead.sampleRate = rate;
        for (int block = 0; block < 300; ++block)
        {
            const auto size = random.nextInt (1025);
            juce::AudioBuffer<float> buffer (2, size);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, size);
            juce::MidiBuffer blockMidi;
            processor.setPlayHead (block % 7 == 0 ? nullptr : &playHead);
            processor.processBlock (buffer, blockMidi);
            playHead.samples += size;
            if (size > 0)
                ASSERT_EQ (buffer.getMagnitude (0, size), 0.0f) << "the output is always cleared";
        }
        processor.releaseResources();
    }
    processor.setPlayHead (nullptr);
}

TEST (BlockProcessing, IncomingMidiPassesThrough)
{
    CorvalinAudioProcessor processor;
    prepare (processor, 48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    auto midi = notesOn ({ { 5, 70, 80 } });
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 1, 64), 10);
    processor.processBlock (buffer, midi);

    int noteOns = 0, controllers = 0;
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        noteOns += message.isNoteOn() && message.getChannel() == 5 && message.getNoteNumber() == 70;
        controllers += message.isController() && message.getChannel() == 5;
    }
    EXPECT_EQ (noteOns, 1);
    EXPECT_EQ (controllers, 1);
}

TEST (KeyboardEventFifo, ShowsNotesAndClearsTheKeyboardAfterAnOverflow)
{
    KeyboardEventFifo fifo;
    juce::MidiKeyboardState keyboard;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (2, 72, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 4);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 5);
    fifo.push (midi);
    fifo.drainInto (keyboard);
    EXPECT_FALSE (keyboard.isNoteOn (1, 60));
    EXPECT_TRUE (keyboard.isNoteOn (2, 72));

    juce::MidiBuffer flood;
    for (int i = 0; i < KeyboardEventFifo::capacity + 10; ++i)
        flood.addEvent (juce::MidiMessage::noteOn (3, i % 128, (juce::uint8) 90), i);
    fifo.push (flood);
    juce::MidiBuffer ends;
    for (int note = 0; note < 128; ++note)
        ends.addEvent (juce::MidiMessage::noteOff (3, note), 0);
    fifo.drainInto (keyboard);
    fifo.push (ends);
    fifo.drainInto (keyboard);
    EXPECT_FALSE (keyboard.isNoteOn (2, 72)) << "an overflow ends what was shown";
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (keyboard.isNoteOn (3, note));
}

// A note-on that made it into a full queue whose note-off did not must not stay lit.
TEST (KeyboardEventFifo, NoteWhoseNoteOffWasLostDoesNotStayLit)
{
    KeyboardEventFifo fifo;
    juce::MidiKeyboardState keyboard;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int i = 0; i < KeyboardEventFifo::capacity + 10; ++i)
        midi.addEvent (juce::MidiMessage::noteOff (2, i % 128), 1);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 2);
    fifo.push (midi);
    fifo.drainInto (keyboard);
    EXPECT_FALSE (keyboard.isNoteOn (1, 60));
}

namespace
{
// A processor playing the loop on its own clock: sixteen divisions of "overtone_1" with the
// chord C G on every one, density and pitch variance 100, the default range 60-72.
struct LoopingProcessor
{
    CorvalinAudioProcessor processor;

    LoopingProcessor()
    {
        prepare (processor, 44100.0, 512);
        auto& shared = processor.getSharedState();
        shared.setDawSync (false);
        shared.setBpm (120);
        shared.setHarmonicTypeId ("overtone_1");
        shared.setDivisions ("16");
        shared.setSwing ("1111");
        shared.setClave ("(2)x8");
        shared.setTonic (0);
        const auto rows = shared.getNumChords();
        juce::StringArray cells;
        for (int r = 0; r < rows; ++r)
            cells.add (juce::String::repeatedString (r == rows - 1 ? "1" : "0", 16));
        shared.state.setProperty (IDs::cellStates, cells.joinIntoString (","), nullptr);
        set ("corvalinDensity", 100);
        set ("corvalinNovelty", 100);

        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        processor.engine.manualStart = true;
        processor.engine.startPlayback();
    }

    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        setParameter (processor, id, parameter->convertTo0to1 (value));
        processor.parameterState.copyState(); // hands the change to the tree and the engine now
    }

    // The note-ons of one pass of the cycle (sixteen sixteenths at 120 bpm).
    std::vector<int> playPass()
    {
        std::vector<int> notes;
        juce::AudioBuffer<float> buffer (2, 512);
        for (int done = 0; done < 88200; done += 512)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, std::min (512, 88200 - done));
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
            for (const auto metadata : midi)
                if (metadata.getMessage().isNoteOn())
                    notes.push_back (metadata.getMessage().getNoteNumber());
        }
        return notes;
    }

    // Plays a pass, freezes and returns the frozen pass: density and novelty at 100 reach the
    // top of the range, where a transposition leaves the range.
    std::vector<int> freezeAPass()
    {
        playPass();
        set ("generate", 0.0f);
        auto frozen = playPass();
        EXPECT_EQ (frozen.size(), 16u);
        EXPECT_TRUE (std::find (frozen.begin(), frozen.end(), 72) != frozen.end()) << "the pattern reaches the top of the range";
        return frozen;
    }

    static std::vector<int> transposed (std::vector<int> notes, int semitones)
    {
        for (auto& note : notes)
            note += semitones;
        return notes;
    }

    // The frozen loop plays `notes` now, and again after the timer's write-back and another
    // unrelated parameter change.
    void expectPlaysBeforeAndAfterTheWriteBack (const std::vector<int>& notes)
    {
        EXPECT_EQ (playPass(), notes);
        pumpMessages (80);
        set ("velocityRangeTop", 110.0f);
        EXPECT_EQ (playPass(), notes);
    }

    std::vector<float> divisionPitches() const
    {
        std::vector<float> values;
        for (int i = 0; i < 16; ++i)
            values.push_back (processor.parameters.divisionPitch[(size_t) i]->get());
        return values;
    }
};
} // namespace

// A frozen loop transposed by the tonic, then an unrelated parameter change that reaches the
// engine before its timer has handed the transposed pitches to the parameters (here the flush
// of a state save): the loop goes on with exactly its transposed notes.
TEST (BlockProcessing, FrozenLoopKeepsItsTransposedNotesWhenAParameterChangesAtOnce)
{
    LoopingProcessor p;
    const auto frozen = p.freezeAPass();

    p.processor.getSharedState().setTonic (2);
    p.playPass();
    p.set ("velocityRangeBottom", 50.0f);

    p.expectPlaysBeforeAndAfterTheWriteBack (LoopingProcessor::transposed (frozen, 2));
}

// A frozen state restored while the tonic in force differs from the document's (the newer
// setting stays): the document's pitches are not overwritten by a transposition that was still
// on its way, and the restored loop moves to the tonic in force with exactly its notes.
TEST (BlockProcessing, RestoredFrozenLoopMovesToTheTonicInForce)
{
    LoopingProcessor p;
    const auto frozen = p.freezeAPass();
    pumpMessages (80);
    const auto saved = saveState (p.processor);
    const auto savedPitches = p.divisionPitches();

    p.processor.getSharedState().setTonic (2);
    p.playPass();
    restoreState (p.processor, saved);
    pumpMessages (80);
    EXPECT_EQ (p.divisionPitches(), savedPitches);

    p.expectPlaysBeforeAndAfterTheWriteBack (LoopingProcessor::transposed (frozen, 2));
}

// A host may save before the message thread's next tick has handed a frozen transposition to the
// parameters: the saved document must already hold the transposed pitches.
TEST (BlockProcessing, AStateSavedRightAfterAFrozenTranspositionHoldsItsNewPitches)
{
    LoopingProcessor p;
    p.freezeAPass();
    pumpMessages (80);
    const auto before = p.divisionPitches();

    p.processor.getSharedState().setTonic (2);
    p.playPass();
    const auto saved = saveState (p.processor);
    pumpMessages (80);
    const auto after = p.divisionPitches();
    ASSERT_NE (after, before) << "the transposition moved the pitches";

    LoopingProcessor q;
    restoreState (q.processor, saved);
    EXPECT_EQ (q.divisionPitches(), after);
}
