#include <gtest/gtest.h>

#include "ClapHostEvents.h"
#include "music/Random.h"
#include "platform/clap/ClapMidiConversion.h"
#include "processor/CorvalinAudioProcessor.h"

#include <cmath>
#include <tuple>

namespace
{
// A host transport at a fixed tempo that the test moves block by block.
struct MovingPlayHead final : juce::AudioPlayHead
{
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
    int64_t samples = 0;
    bool playing = true;
};

// Collects CLAP output events for the test.
struct Collected
{
    std::vector<std::vector<unsigned char>> events;
    bool refuseNoteOffs = false;
    clap_output_events list { this, [] (const clap_output_events* l, const clap_event_header* e) {
                                 auto& me = *static_cast<Collected*> (l->ctx);
                                 if (me.refuseNoteOffs && e->type == CLAP_EVENT_NOTE_OFF)
                                     return false;
                                 me.events.emplace_back ((const unsigned char*) e, (const unsigned char*) e + e->size);
                                 return true;
                             } };
    const clap_event_header& at (size_t i) const { return *reinterpret_cast<const clap_event_header*> (events[i].data()); }
};

struct NoStateEvents
{
    clap_input_events list { nullptr, [] (const clap_input_events*) { return 0u; },
                             [] (const clap_input_events*, uint32_t) -> const clap_event_header* { return nullptr; } };
};

// Host input events, sorted by time as the test adds them.
struct Events
{
    std::vector<std::vector<unsigned char>> events;
    clap_input_events list { this,
                             [] (const clap_input_events* l) { return (uint32_t) static_cast<Events*> (l->ctx)->events.size(); },
                             [] (const clap_input_events* l, uint32_t i) {
                                 return reinterpret_cast<const clap_event_header*> (static_cast<Events*> (l->ctx)->events[i].data());
                             } };
    template <typename E>
    void add (const E& e) { events.emplace_back ((const unsigned char*) &e, (const unsigned char*) &e + sizeof (E)); }
};

using Note = std::tuple<int64_t, bool, int, int>; // sample, on, channel, key

constexpr int blockSize = 480;

struct Rig
{
    Rig()
    {
        seedThreadRandomEngine (20261213);
        processor = std::make_unique<CorvalinAudioProcessor>();
        processor->engine.setRandomSeed (20261213);
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        processor->prepareToPlay (48000.0, blockSize);
        processor->prepareClapDirectScratch (blockSize);
    }

    void configure (bool tuned)
    {
        auto& shared = processor->getSharedState();
        shared.setDawSync (true);
        shared.setTonic (2);
        shared.setTuningPreset (tuned ? "Harmonic" : "");
        shared.setTuningEnabled (tuned);
    }

    std::vector<Note> runBlocks (int blocks)
    {
        std::vector<Note> notes;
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

    // One block through the direct CLAP path into a stereo output of blockSize samples.
    clap_process_status directBlock (const clap_input_events& in, Collected& out, std::vector<float>& left,
                                     std::vector<float>& right)
    {
        float* channels[2] { left.data(), right.data() };
        clap_audio_buffer buffer { channels, nullptr, 2, 0, 0 };
        const auto process = makeProcessCall (blockSize, buffer, &in, &out.list);
        return processor->clap_direct_process (&process);
    }

    std::vector<Note> runDirect (int blocks, Collected& out, std::vector<float>* lastAudio = nullptr)
    {
        std::vector<Note> notes;
        std::vector<float> left (blockSize), right (blockSize);
        NoStateEvents in;
        for (int b = 0; b < blocks; ++b, playHead.samples += blockSize)
        {
            std::fill (left.begin(), left.end(), 1.0f);
            const auto first = out.events.size();
            EXPECT_EQ (directBlock (in.list, out, left, right), CLAP_PROCESS_CONTINUE);
            for (auto i = first; i < out.events.size(); ++i)
            {
                const auto& h = out.at (i);
                if (h.type == CLAP_EVENT_NOTE_ON || h.type == CLAP_EVENT_NOTE_OFF)
                {
                    const auto& n = *reinterpret_cast<const clap_event_note*> (out.events[i].data());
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
        viaProcessBlock = rig.runBlocks (600);
    }
    {
        Rig rig;
        rig.configure (false);
        Collected out;
        std::vector<float> audio;
        viaClap = rig.runDirect (600, out, &audio);
        for (auto s : audio)
            ASSERT_EQ (s, 0.0f);
        for (size_t i = 0; i < out.events.size(); ++i)
            EXPECT_NE (out.at (i).type, CLAP_EVENT_NOTE_EXPRESSION);
    }
    EXPECT_GT (viaProcessBlock.size(), 4u);
    EXPECT_EQ (viaClap, viaProcessBlock);
}

TEST (ClapDirectProcessing, RetunedNoteOnsCarryTheirTuningRightAfterThem)
{
    Rig rig;
    rig.configure (true);
    Collected out;
    rig.runDirect (800, out);

    const double harmonic[12] { 0, 105, 203.9, 297.5, 386.3, 470.8, 551.3, 702, 772.6, 840.5, 968.8, 1088.3 };
    int expressions = 0;
    for (size_t i = 0; i < out.events.size(); ++i)
    {
        if (out.at (i).type != CLAP_EVENT_NOTE_ON)
            continue;
        const auto& on = *reinterpret_cast<const clap_event_note*> (out.events[i].data());
        const auto pc = ((on.key - 2) % 12 + 12) % 12;
        const auto offset = (harmonic[pc] - 100.0 * pc) / 100.0;
        if (std::abs (offset) <= 0.001)
        {
            EXPECT_TRUE (i + 1 == out.events.size() || out.at (i + 1).type != CLAP_EVENT_NOTE_EXPRESSION);
            continue;
        }
        ASSERT_LT (i + 1, out.events.size());
        ASSERT_EQ (out.at (i + 1).type, CLAP_EVENT_NOTE_EXPRESSION);
        const auto& e = *reinterpret_cast<const clap_event_note_expression*> (out.events[i + 1].data());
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

TEST (ClapDirectProcessing, NotesFromTheHostReachTheEngineOnlyForTheHarmonyEditor)
{
    Rig rig;
    rig.configure (false);
    rig.playHead.playing = false;

    Events in;
    in.add (ClapMidiConversion::makeNote (CLAP_EVENT_NOTE_ON, 10, 0, 64, 0.8));
    clap_event_midi midi {};
    midi.header = { sizeof (midi), 20, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    midi.data[0] = 0x90;
    midi.data[1] = 67;
    midi.data[2] = 100;
    in.add (midi);

    const auto run = [&] {
        std::vector<float> left (blockSize), right (blockSize);
        Collected out;
        rig.directBlock (in.list, out, left, right);
        std::vector<int> keys;
        for (size_t i = 0; i < out.events.size(); ++i)
            if (out.at (i).type == CLAP_EVENT_NOTE_ON)
                keys.push_back (reinterpret_cast<const clap_event_note*> (out.events[i].data())->key);
        return keys;
    };

    EXPECT_TRUE (run().empty());
    rig.processor->harmonyEditorMidiInput = true;
    EXPECT_EQ (run(), (std::vector<int> { 64, 67 })); // both dialects
    rig.processor->harmonyEditorMidiInput = false;
}
