// Random sessions through the whole processor, as a host and a musician drive it: the play
// button, the host's transport with loop jumps, host sync switched on and off, the host's own
// notes arriving under a microtuning, tuning and tonic changes, freeze, mute, output switches,
// clave texts (zeros included), and project restores while everything plays. Deterministic by
// seed; the checks hold after every block.
#include "ProcessorTestSupport.h"

#include "engine/NoteBalance.h"
#include "music/Identifiers.h"
#include "processor/StateBlob.h"
#include "support/AllocationCounter.h"
#include "support/MelodyTestAccess.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
// The settings a restored project must come back with.
const juce::Identifier musicalSettings[] = {
    IDs::tonic, IDs::harmonicTypeId, IDs::divisions, IDs::clave, IDs::swing, IDs::bpm,
    IDs::tempoMultiplier, IDs::cellStates, IDs::rhythmicDisplacement, IDs::dawSync,
    IDs::tuningEnabled, IDs::tuningPreset,
};

juce::String differingSettings (const juce::ValueTree& expected, const juce::ValueTree& actual)
{
    juce::String differences;
    for (const auto& id : musicalSettings)
        if (expected.getProperty (id).toString() != actual.getProperty (id).toString())
            differences << id.toString() << " " << expected.getProperty (id).toString() << " -> "
                        << actual.getProperty (id).toString() << "; ";
    return differences;
}

juce::String differingParameters (CorvalinAudioProcessor& processor, const juce::ValueTree& document)
{
    juce::String differences;
    const auto parameters = document.getChildWithName (APVTS::stateType);
    for (const auto& param : parameters)
    {
        const auto id = param.getProperty ("id").toString();
        if (auto* parameter = processor.parameterState.getParameter (id))
        {
            // An entry without a value (JUCE leaves one for a parameter that never left its default) means the default.
            const auto expected = param.hasProperty ("value") ? parameter->convertTo0to1 ((float) (double) param.getProperty ("value"))
                                                              : parameter->getDefaultValue();
            if (std::abs (parameter->getValue() - expected) > 1.0e-4f)
                differences << id << " " << expected << " -> " << parameter->getValue() << "; ";
        }
    }
    return differences;
}

struct Session
{
    explicit Session (std::uint32_t seed) : rng (seed)
    {
        // The VST3 deliverable retunes in the processor (channel pitch bends): the path where a
        // retuned note can hang.
        processor.tuning.outputMode.store (0);
        transport.playing = false;
        transport.bpm = 110.0;
        processor.engine.setRandomSeed (seed);
        prepare (processor, transport.sampleRate, 1024);
        processor.setPlayHead (&transport);
        midi.ensureSize (8192);
        held.fill (false);

        setParameter ("corvalinDensity", 0.7f);
        setParameter ("corvalinNovelty", 0.4f);
        setParameter ("corvalinRhythmicTension", 0.3f);
    }

    ~Session() { processor.setPlayHead (nullptr); }

    std::uint32_t next (std::uint32_t range) { return rng() % range; }

    SharedState& shared() { return processor.getSharedState(); }

    // The parameter as the host writes it; the engine then hears of it as the tree flush would tell it.
    void setParameter (const juce::String& id, float normalised)
    {
        processor.parameterState.getParameter (id)->setValueNotifyingHost (normalised);
        processor.engine.updateFromParameterState();
    }

    void pressPlayButton()
    {
        auto& engine = processor.engine;
        const std::lock_guard<std::mutex> lock (engine.engineMutex);
        if (engine.playing.load())
        {
            engine.stopPlayback();
            return;
        }
        engine.manualStart = ! (engine.isDawSyncEnabled() && engine.hostPlaying.load());
        engine.startPlayback();
    }

    void setTuning()
    {
        const char* names[] = { "", "Harmonic", "7-EDO", "5-EDO", "Mavila" };
        const juce::String name = names[next (5)];
        shared().setTuningPreset (name);
        shared().setTuningEnabled (name.isNotEmpty());
    }

    // The host's own notes, on a channel the engine does not use, only ever ending what it started.
    void addHostNotes (int blockSize)
    {
        int sample = 0; // in time order, so a key played twice in one block ends after it began
        for (int n = (int) next (3); --n >= 0;)
        {
            const auto key = 36 + (int) next (60);
            sample += blockSize > sample ? (int) next ((std::uint32_t) (blockSize - sample)) : 0;
            if (held[(size_t) key])
                midi.addEvent (juce::MidiMessage::noteOff (hostChannel, key), sample);
            else
                midi.addEvent (juce::MidiMessage::noteOn (hostChannel, key, (juce::uint8) 90), sample);
            held[(size_t) key] = ! held[(size_t) key];
            hostHeld += held[(size_t) key] ? 1 : -1;
        }
    }

    void releaseHostNotes()
    {
        for (int key = 0; key < 128; ++key)
            if (std::exchange (held[(size_t) key], false))
                midi.addEvent (juce::MidiMessage::noteOff (hostChannel, key), 0);
        hostHeld = 0;
    }

    // A saved project, sometimes with another setting in it (a clave with zeros among them) or
    // saved by an instance outside instance sync. Restored while the session plays.
    void restore()
    {
        const auto& blob = saved[next ((std::uint32_t) saved.size())];
        auto document = readStateBlob (blob.getData(), (int) blob.getSize());
        ASSERT_TRUE (document.isValid());
        auto sharedChild = document.getChildWithName (IDs::SharedState);
        const auto variant = next (4);
        if (variant == 1 || variant == 2)
            sharedChild.setProperty (IDs::lastModified, juce::Time::currentTimeMillis() + (juce::int64) ++restores, nullptr);
        if (variant == 2)
        {
            const char* claves[] = { "(302)x4", "0", "(0)x16", "033 302", "000", "(3320)x3" };
            sharedChild.setProperty (IDs::clave, claves[next (6)], nullptr);
            sharedChild.setProperty (IDs::tonic, (int) next (12), nullptr);
        }
        if (variant == 3)
            document.setProperty (IDs::instanceSyncEnabled, false, nullptr);
        juce::MemoryBlock changed;
        writeStateBlob (document, changed);

        // While synced, a setting edited after the project was saved wins over it.
        const bool synced = document.getProperty (IDs::instanceSyncEnabled, true);
        const auto processWide = SharedState::getInstance();
        const auto current = (juce::int64) processWide->state.getProperty (IDs::lastModified, 0);
        const bool applies = ! synced || current == 0 || (juce::int64) sharedChild.getProperty (IDs::lastModified, 0) > current;
        const auto expected = applies ? sharedChild : processWide->state.createCopy();

        restoreState (processor, changed);

        ASSERT_EQ (differingSettings (expected, shared().state), juce::String()) << "restore variant " << (int) variant;
        ASSERT_EQ (differingParameters (processor, document), juce::String()) << "restore variant " << (int) variant;
        ASSERT_EQ (processor.tuning.enabled.load(), shared().getTuningEnabled());
    }

    CorvalinAudioProcessor processor;
    MelodyTestAccess access { processor.engine };
    MovingPlayHead transport;
    juce::AudioBuffer<float> audio { 2, 1024 };
    juce::MidiBuffer midi;
    NoteBalance output;
    std::array<bool, 128> held {};
    int hostHeld = 0;
    static constexpr int hostChannel = 3;
    std::vector<juce::MemoryBlock> saved;
    int restores = 0;
    std::mt19937 rng;
};

int soundingOn (const NoteBalance& balance, int channel)
{
    int count = 0;
    for (int key = 0; key < 128; ++key)
        count += balance.counts[(size_t) ((channel - 1) * 128 + key)];
    return count;
}
} // namespace

TEST (RandomSession, NoNoteHangsNothingAllocatesAndRestoresBringTheirSetting)
{
    for (std::uint32_t seed : { 1u, 2u, 3u })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        Session s (seed);
        auto& engine = s.processor.engine;
        int engineNoteOns = 0, restoresDone = 0;
        bool mustBeSilent = false; // an output switch ends the old output's notes in the next block with samples

        for (int block = 0; block < 4000; ++block)
        {
            s.midi.clear();
            const auto action = s.next (400);
            const bool playing = engine.playing.load();
            const bool muted = s.access.muted();

            // States that silence the engine are left sooner than entered, so that it mostly plays.
            if (action < (playing ? 3u : 9u))
            {
                s.pressPlayButton();
            }
            else if (action < (s.transport.playing ? 12u : 18u))
            {
                s.transport.playing = ! s.transport.playing;
            }
            else if (action < 22)
            {
                // A host loop: back to an earlier position, sometimes the song's start.
                s.transport.samples = s.next (4) == 0 ? 0 : std::max<juce::int64> (0, s.transport.samples - s.next (200000));
            }
            else if (action < 26)
            {
                s.shared().setDawSync (! s.shared().getDawSync());
            }
            else if (action < (muted ? 35u : 29u))
            {
                s.setParameter ("instanceMute", muted ? 0.0f : 1.0f);
            }
            else if (action < 38)
            {
                auto tree = s.processor.parameterState.state;
                tree.setProperty (IDs::melodyOutput, ! (bool) tree.getProperty (IDs::melodyOutput, false), nullptr);
                mustBeSilent = true;
            }
            else if (action < 41)
            {
                s.shared().setTonic ((int) s.next (12));
            }
            else if (action < 45)
            {
                s.setTuning();
            }
            else if (action < 47)
            {
                s.setParameter ("generate", s.processor.parameters.generate->get() ? 0.0f : 1.0f);
            }
            else if (action < 50)
            {
                juce::String ties;
                for (int i = 0; i < 16; ++i)
                    ties << (s.next (3) == 0 ? "1" : "0");
                s.processor.parameterState.state.setProperty (IDs::tiePattern, ties, nullptr);
            }
            else if (action < 52)
            {
                const char* claves[] = { "(332)x2", "(302)x4", "0", "(3)x4 0", "(2)x8" };
                s.shared().setClave (claves[s.next (5)]);
            }
            else if (action < 55)
            {
                s.saved.push_back (saveState (s.processor));
            }
            else if (action < 58 && ! s.saved.empty())
            {
                s.restore();
                if (testing::Test::HasFatalFailure())
                    return;
                ++restoresDone;
            }

            // Blocks of no samples carry events too (VST3 sends them).
            const auto size = s.next (16) == 0 ? 0 : 1 + (int) s.next (1024);
            if (s.next (6) == 0)
                s.addHostNotes (size);

            juce::AudioBuffer<float> audio (s.audio.getArrayOfWritePointers(), 2, size);
            {
                const AllocationCounter::ScopedCount count;
                s.processor.processBlock (audio, s.midi);
                ASSERT_EQ (count.allocations(), 0u) << "block " << block << " action " << action;
            }
            s.transport.samples += s.transport.playing ? size : 0;

            s.output.feed (s.midi);
            for (const auto metadata : s.midi)
                engineNoteOns += metadata.getMessage().isNoteOn() && metadata.getMessage().getChannel() <= 2;

            ASSERT_EQ (s.output.unmatchedOffs, 0) << "block " << block << " action " << action;
            ASSERT_EQ (soundingOn (s.output, Session::hostChannel), s.hostHeld)
                << "the host's notes go out once and end on their own keys; block " << block << " action " << action;
            // A block of no samples only passes the host's events; the next one ends what must end.
            if (size > 0 && (! engine.playing.load() || s.access.muted() || mustBeSilent))
                ASSERT_EQ (soundingOn (s.output, 1) + soundingOn (s.output, 2), 0)
                    << "block " << block << " action " << action << " size " << size;
            if (size > 0)
                mustBeSilent = false;

            // The message thread's timers: parameter reports, the host tempo, returned commands.
            if (block % 32 == 0)
                pumpMessages (1);
        }

        s.midi.clear();
        s.releaseHostNotes();
        s.transport.playing = false;
        if (engine.playing.load())
            s.pressPlayButton();
        juce::AudioBuffer<float> last (s.audio.getArrayOfWritePointers(), 2, 64);
        s.processor.processBlock (last, s.midi);
        s.output.feed (s.midi);
        EXPECT_EQ (s.output.sounding, 0);
        EXPECT_EQ (s.output.unmatchedOffs, 0);
        EXPECT_GT (engineNoteOns, 20) << "the session should have played";
        EXPECT_GT (restoresDone, 5);
    }
}
