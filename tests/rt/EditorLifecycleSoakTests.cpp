// Editors opened and closed on many instances while a host thread processes them and another
// automates their parameters, then everything destroyed. The sanitizer build or valgrind find
// what a crash, a race on freed memory or a leak leaves behind; the test itself checks that
// every window and instance went and that no note was left sounding.
//
// CI runs a short version. The long one (20 instances, 50 opens each):
//   CORVALIN_EDITOR_SOAK=20x50 tests/support/with-temp-home build/san/tests/rt_tests \
//       --gtest_filter='EditorLifecycleSoak.*'     (under xvfb-run -a)

#include "support/BusyLoop.h"
#include "support/EditorTestHarness.h"

#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct SoakCounts
{
    int instances = 2;
    int opens = 2;
};

// "<instances>x<opens>" from CORVALIN_EDITOR_SOAK; the short CI counts otherwise.
SoakCounts readCounts()
{
    SoakCounts counts;
    if (const char* text = std::getenv ("CORVALIN_EDITOR_SOAK"))
    {
        const juce::String value (text);
        counts.instances = juce::jlimit (1, 100, value.upToFirstOccurrenceOf ("x", false, true).getIntValue());
        counts.opens = juce::jlimit (1, 1000, value.fromFirstOccurrenceOf ("x", false, true).getIntValue());
    }
    return counts;
}

// A host's transport at 300 bpm; the processing thread moves it, the test stops it.
struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (300.0);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / sampleRate * 5.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
        info.setIsPlaying (playing.load());
        return info;
    }

    juce::int64 samples = 0;          // processing thread only
    std::atomic<bool> playing { true }; // test thread writes, processing thread reads
};

// Note-ons minus note-offs per channel and key of what an instance sent. Processing thread
// only until that thread has ended.
struct NoteBalance
{
    void add (const juce::MidiBuffer& midi)
    {
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            const auto slot = (size_t) ((message.getChannel() - 1) * 128 + message.getNoteNumber());
            if (message.isNoteOn())
                ++sounding[slot];
            else if (message.isNoteOff())
                --sounding[slot];
        }
    }

    int keysStillSounding() const
    {
        int keys = 0;
        for (const auto count : sounding)
            keys += count != 0 ? 1 : 0;
        return keys;
    }

    std::array<int, 16 * 128> sounding {};
};

struct Instance
{
    Instance()
    {
        // A dense loop on every row colour that follows the host.
        auto& shared = processor.getSharedState();
        shared.setHarmonicTypeId ("heptatonic");
        shared.setDivisions ("32");
        shared.setDawSync (true);
        shared.state.setProperty (IDs::cellStates, cellsWithEachChordInTurn (32, 4), nullptr);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (&transport);
    }

    ~Instance() { processor.setPlayHead (nullptr); }

    CorvalinAudioProcessor processor;
    Transport transport;
    NoteBalance notes;
    std::unique_ptr<editortest::OpenEditor> editor;
};

// The host's audio thread: every instance's block in turn, faster than real time.
class ProcessingThread
{
public:
    explicit ProcessingThread (std::vector<std::unique_ptr<Instance>>& i) : instances (i), thread ([this] { run(); }) {}
    ~ProcessingThread() { stop(); }

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    // Waits until every instance has had this many more blocks.
    void waitForRounds (int count)
    {
        const auto target = rounds.load() + count;
        while (rounds.load() < target)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

private:
    void run()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        while (! stopping.load())
        {
            for (auto& instance : instances)
            {
                midi.clear();
                audio.clear();
                instance->processor.processBlock (audio, midi);
                instance->notes.add (midi);
                if (instance->transport.playing.load())
                    instance->transport.samples += blockSize;
            }
            ++rounds;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    std::vector<std::unique_ptr<Instance>>& instances;
    std::atomic<bool> stopping { false };
    std::atomic<int> rounds { 0 };
    std::thread thread;
};

// A host's automation lanes: random values for random parameters of random instances, from a
// thread of their own.
class AutomationThread
{
public:
    explicit AutomationThread (std::vector<std::unique_ptr<Instance>>& i) : instances (i), thread ([this] { run(); }) {}
    ~AutomationThread() { stop(); }

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> changes { 0 };

private:
    void run()
    {
        std::mt19937 random (22);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        while (! stopping.load())
        {
            auto& processor = instances[random() % instances.size()]->processor;
            const auto& parameters = processor.getParameters();
            parameters[(int) (random() % (unsigned) parameters.size())]->setValueNotifyingHost (value (random));
            ++changes;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    std::vector<std::unique_ptr<Instance>>& instances;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace

TEST (EditorLifecycleSoak, EditorsOpenAndCloseWhileInstancesPlayAndAutomate)
{
    const auto counts = readCounts();
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    const int processorsBefore = CorvalinAudioProcessor::getInstanceCount();

    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < counts.instances; ++i)
        instances.push_back (std::make_unique<Instance>());

    {
        ProcessingThread processing (instances);
        AutomationThread automation (instances);
        std::mt19937 random (7);

        // Each round opens every instance's editor as a host's window, lets the windows live
        // through playhead ticks, repaints and automation, and closes them in a shuffled order.
        for (int round = 0; round < counts.opens; ++round)
        {
            for (auto& instance : instances)
            {
                instance->editor = std::make_unique<editortest::OpenEditor> (instance->processor);
                auto& editor = **instance->editor;
                editor.addToDesktop (0);
                editor.setVisible (true);
                pumpMessages (2);
            }
            pumpMessages (40);

            std::vector<Instance*> order;
            for (auto& instance : instances)
                order.push_back (instance.get());
            std::shuffle (order.begin(), order.end(), random);
            for (auto* instance : order)
            {
                instance->editor.reset();
                pumpMessages (1);
            }
        }

        EXPECT_GT (automation.changes.load(), 0);
        automation.stop();

        // The host stops: every note that sounded ends.
        for (auto& instance : instances)
            instance->transport.playing = false;
        processing.waitForRounds (8);
        pumpMessages (50); // the parameter changes' message-thread side settles
        processing.waitForRounds (8);
        processing.stop();
    }

    for (size_t i = 0; i < instances.size(); ++i)
        EXPECT_EQ (instances[i]->notes.keysStillSounding(), 0) << "instance " << i;

    instances.clear();
    pumpMessages (20);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), processorsBefore);
}
