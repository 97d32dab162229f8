/*
 * Compares CorvalinAudioProcessor's two ways of producing notes: processBlock, which writes MIDI,
 * and clap_direct_process, which writes CLAP note events and tuning expressions. Rig prepares a
 * processor at 48 kHz with 480-sample blocks, a fixed random seed and a MovingPlayHead. runBlocks
 * and runDirect move the play head one block per loop and record note-ons and note-offs as
 * absolute sample, on flag, zero-based channel and key. The tests check that both paths give the
 * same notes, that retuned note-ons are followed by their tuning, that a refused note-on gets no
 * tuning, and that host notes pass only in the harmony editor mode.
 */
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "platform/clap/ClapMidiConversion.h"
#include "processor/CorvalinAudioProcessor.h"

#include <cmath>
#include <tuple>

namespace
{
// A host transport at a fixed tempo that the test moves block by block.
struct MovingPlayHead final : juce::AudioPlayHead
{
    // At 120 bpm and 48000 Hz a quarter note lasts 24000 samples, so ppq is seconds times 2. For
    // example, 96000 samples gives 2 s, ppq 4, and a last bar start of floor(4 / 4) x 4 = 4.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / 48000.0);
        info.setPpqPosition ((double) samples / 48000.0 * 2.0);
        info.setPpqPositionOfLastBarStart (std::floor ((double) samples / 48000.0 * 2.0 / 4.0) * 4.0);
        info.setIsPlaying (playing);
        return info;
    }
    // Advanced only by the Rig loops; getPosition reads it and never changes it.
    int64_t samples = 0;
    bool playing = true;
};

using Note = std::tuple<int64_t, bool, int, int>; // sample, on, channel, key

// 480 samples is 10 ms at 48 kHz.
constexpr int blockSize = 480;

struct Rig
{
    Rig()
    {
        processor = std::make_unique<CorvalinAudioProcessor>();
        // A fixed seed makes two Rigs generate the same notes, which the path comparison test
        // relies on.
        processor->engine.setRandomSeed (20261213);
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        processor->prepareToPlay (48000.0, blockSize);
        // The direct path's scratch is prepared for blockSize, the same size every directBlock
        // call uses.
        processor->prepareClapDirectScratch (blockSize);
    }

    void configure (bool tuned)
    {
        auto& shared = processor->getSharedState();
        shared.setDawSync (true);
        // Tonic 2 is what the tuning test's pitch class arithmetic subtracts.
        shared.setTonic (2);
        shared.setTuningPreset (tuned ? "Harmonic" : "");
        shared.setTuningEnabled (tuned);
    }

    std::vector<Note> runBlocks (int blocks)
    {
        std::vector<Note> notes;
        // Events are stamped with the block's start plus their offset, and the start moves forward
        // only after the block is read.
        for (int b = 0; b < blocks; ++b, playHead.samples += blockSize)
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer midi;
            processor->processBlock (audio, midi);
            for (const auto m : midi)
            {
                const auto msg = m.getMessage();
                if (msg.isNoteOnOrOff())
                    notes.emplace_back (playHead.samples + m.samplePosition, msg.isNoteOn(), msg.getChannel() - 1, msg.getNoteNumber());
            }
        }
        return notes;
    }

    // One block through the direct CLAP path into a stereo output of blockSize samples; the
    // play head's position goes in as the CLAP transport, which is what that path follows.
    clap_process_status directBlock (const InputEvents& in, OutputEvents& out, std::vector<float>& left,
                                     std::vector<float>& right)
    {
        float* channels[2] { left.data(), right.data() };
        clap_audio_buffer buffer { channels, nullptr, 2, 0, 0 };
        // The transport is built from the play head, so both paths see the same position and play
        // state.
        const auto transport = makeTransportEvent (playHead.samples, 48000.0, 120.0, playHead.playing);
        auto process = makeProcessCall (blockSize, buffer, in.get(), out.get());
        process.transport = &transport;
        return processor->clap_direct_process (&process);
    }

    std::vector<Note> runDirect (int blocks, OutputEvents& out, std::vector<float>* lastAudio = nullptr)
    {
        std::vector<Note> notes;
        std::vector<float> left (blockSize), right (blockSize);
        InputEvents in;
        for (int b = 0; b < blocks; ++b, playHead.samples += blockSize)
        {
            // The output is filled with 1.0 before each block, so the caller can tell whether the
            // direct path overwrote it.
            std::fill (left.begin(), left.end(), 1.0f);
            // out keeps events across blocks, so only those added by this block are read.
            const auto first = out.events.size();
            EXPECT_EQ (directBlock (in, out, left, right), CLAP_PROCESS_CONTINUE);
            for (auto i = first; i < out.events.size(); ++i)
            {
                const auto& h = out.events[i].header();
                if (h.type == CLAP_EVENT_NOTE_ON || h.type == CLAP_EVENT_NOTE_OFF)
                {
                    const auto& n = out.events[i].as<clap_event_note>();
                    notes.emplace_back (playHead.samples + h.time, h.type == CLAP_EVENT_NOTE_ON, n.channel, n.key);
                }
            }
        }
        if (lastAudio != nullptr)
            *lastAudio = left;
        return notes;
    }

    MovingPlayHead playHead;
    std::unique_ptr<CorvalinAudioProcessor> processor;
};
} // namespace

TEST (ClapDirectProcessing, AnswersTheWrapperAsADirectClapProcessor)
{
    Rig rig;
    EXPECT_TRUE (rig.processor->supportsDirectProcess());
    EXPECT_TRUE (rig.processor->supportsNoteDialectClap (true));
    EXPECT_TRUE (rig.processor->supportsNoteDialectClap (false));
}

TEST (ClapDirectProcessing, PlaysTheSameNotesAsProcessBlock)
{
    std::vector<Note> viaProcessBlock, viaClap;
    {
        Rig rig;
        rig.configure (false);
        // 600 blocks of 480 samples is 288000 samples, 6 seconds of playing.
        viaProcessBlock = rig.runBlocks (600);
    }
    {
        Rig rig;
        rig.configure (false);
        OutputEvents out;
        std::vector<float> audio;
        viaClap = rig.runDirect (600, out, &audio);
        // The direct path must write silence over the 1.0 fill.
        for (auto s : audio)
            ASSERT_EQ (s, 0.0f);
        for (size_t i = 0; i < out.events.size(); ++i)
            EXPECT_NE (out.events[i].header().type, CLAP_EVENT_NOTE_EXPRESSION);
    }
    EXPECT_GT (viaProcessBlock.size(), 4u);
    // Both paths must give the same notes at the same samples, channels and keys, in the same
    // order.
    EXPECT_EQ (viaClap, viaProcessBlock);
}

TEST (ClapDirectProcessing, RetunedNoteOnsCarryTheirTuningRightAfterThem)
{
    Rig rig;
    rig.configure (true);
    OutputEvents out;
    rig.runDirect (800, out);

    // Cents of each pitch class above the tonic for the Harmonic preset.
    const double harmonic[12] { 0, 105, 203.9, 297.5, 386.3, 470.8, 551.3, 702, 772.6, 840.5, 968.8, 1088.3 };
    int expressions = 0;
    for (size_t i = 0; i < out.events.size(); ++i)
    {
        if (out.events[i].header().type != CLAP_EVENT_NOTE_ON)
            continue;
        const auto& on = out.events[i].as<clap_event_note>();
        // Pitch class relative to tonic 2; adding 12 keeps it non-negative for keys below 2, so
        // key 1 gives 11.
        const auto pc = ((on.key - 2) % 12 + 12) % 12;
        // Offset in semitones: tuned cents minus equal-tempered cents, over 100. For key 60, (60 -
        // 2) % 12 = 10 and 968.8 - 1000 = -31.2 cents, which gives -0.312.
        const auto offset = (harmonic[pc] - 100.0 * pc) / 100.0;
        // A note with no offset, such as the tonic's pitch class, must not be followed by an
        // expression.
        if (std::abs (offset) <= 0.001)
        {
            EXPECT_TRUE (i + 1 == out.events.size() || out.events[i + 1].header().type != CLAP_EVENT_NOTE_EXPRESSION);
            continue;
        }
        ASSERT_LT (i + 1, out.events.size());
        // The tuning must be the very next event, at the same time, key and channel as its
        // note-on.
        ASSERT_EQ (out.events[i + 1].header().type, CLAP_EVENT_NOTE_EXPRESSION);
        const auto& e = out.events[i + 1].as<clap_event_note_expression>();
        EXPECT_EQ (e.header.time, on.header.time);
        EXPECT_EQ (e.expression_id, CLAP_NOTE_EXPRESSION_TUNING);
        EXPECT_EQ (e.key, on.key);
        EXPECT_EQ (e.channel, on.channel);
        EXPECT_NEAR (e.value, offset, 1e-5);
        if (on.key == 60)
            EXPECT_NEAR (e.value, -0.312, 1e-5);
        ++expressions;
    }
    EXPECT_GT (expressions, 0);
}

TEST (ClapDirectProcessing, ARefusedNoteOnSendsNoTuningForIt)
{
    // The host takes every tuning it is offered but no note-on: nothing may retune a note that
    // was never sent, while the note-offs still go out.
    Rig rig;
    rig.configure (true);
    OutputEvents out;
    int refused = 0;
    // The accept callback refuses every note-on and counts it, while letting every other event
    // through.
    out.accept = [&] (const clap_event_header& e)
    {
        refused += e.type == CLAP_EVENT_NOTE_ON ? 1 : 0;
        return e.type != CLAP_EVENT_NOTE_ON;
    };
    const auto notes = rig.runDirect (800, out);

    EXPECT_GT (refused, 4);
    // Refused note-ons never reach out.events, so the recorded notes are the note-offs.
    EXPECT_GT (notes.size(), 4u) << "the note-offs";
    for (const auto& e : out.events)
    {
        EXPECT_NE (e.header().type, CLAP_EVENT_NOTE_EXPRESSION);
        EXPECT_NE (e.header().type, CLAP_EVENT_NOTE_ON);
    }
}

TEST (ClapDirectProcessing, NotesFromTheHostReachTheEngineOnlyForTheHarmonyEditor)
{
    Rig rig;
    rig.configure (false);
    // With the transport stopped, any note-on that comes out must come from host input.
    rig.playHead.playing = false;

    InputEvents in;
    // One note as a CLAP note event at time 10 and one as a MIDI note-on at time 20, key 67,
    // velocity 100, so both input dialects are tested.
    in.add (ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, 10, 0, 64, 0.8));
    in.add (makeMidi (20, 0x90, 67, 100));

    const auto run = [&] {
        std::vector<float> left (blockSize), right (blockSize);
        OutputEvents out;
        rig.directBlock (in, out, left, right);
        std::vector<int> keys;
        for (size_t i = 0; i < out.events.size(); ++i)
            if (out.events[i].header().type == CLAP_EVENT_NOTE_ON)
                keys.push_back (out.events[i].as<clap_event_note>().key);
        return keys;
    };

    // By default host notes do not reach the engine.
    EXPECT_TRUE (run().empty());
    rig.processor->harmonyEditorMidiInput = true;
    EXPECT_EQ (run(), (std::vector<int> { 64, 67 })); // both dialects
    // Clears the flag again after the check.
    rig.processor->harmonyEditorMidiInput = false;
}
