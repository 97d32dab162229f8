#include "ProcessorTestSupport.h"

#include "music/Identifiers.h"
#include "processor/ScopedPresetLoad.h"

#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
struct MpeSetting
{
    bool enabled;
    double bendRange, mpeBendRange;

    void writeTo (juce::ValueTree parameters) const
    {
        parameters.setProperty (IDs::mpeEnabled, enabled, nullptr);
        parameters.setProperty (IDs::pitchBendRange, bendRange, nullptr);
        parameters.setProperty (IDs::mpePitchBendRange, mpeBendRange, nullptr);
    }
};

// A host's processing thread: one retuned note per block, under the callback lock as JUCE's
// wrappers hold it, tallying every channel bend the blocks send out.
struct ProcessingThread
{
    ProcessingThread (CorvalinAudioProcessor& p, int keyToPlay) : processor (p), key (keyToPlay)
    {
        thread = std::thread ([this] { run(); });
    }

    ~ProcessingThread() { stop(); }

    void stop()
    {
        done = true;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        while (! done.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, key), 16);
            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
            for (const auto metadata : midi)
                if (const auto message = metadata.getMessage(); message.isPitchWheel())
                    ++bendsSent[(size_t) message.getPitchWheelValue()];
            ++blocks;
        }
    }

    CorvalinAudioProcessor& processor;
    const int key;
    std::vector<int> bendsSent = std::vector<int> (16384); // processing thread, read after stop
    int blocks = 0;                                        // processing thread, read after stop
    std::atomic<bool> done { false };                      // test thread sets, processing thread reads
    std::thread thread;
};
} // namespace

// MPE Mode picks which bend range retunes the notes. A load that changes both while the host
// keeps processing (a VST3 host's restore does not pause it) must hand them over as one: every
// bend a block sends belongs to the setting before the load or to the one after it, never to
// the new mode with the old range, nor to what a preset held on its way past the instance's
// own; and a load changes the range once at most.
TEST (MpeHandOver, NoBlockRetunesWithAModeAndARangeFromDifferentSettings)
{
    // Each mixture of the two settings gives a range of its own (24, 48), apart from theirs (2, 12).
    const MpeSetting off { false, 2.0, 48.0 }, on { true, 24.0, 12.0 };

    enum class Load { project, preset };
    struct Case
    {
        const char* what;
        Load load;
        MpeSetting instance, first, second; // the instance's before the loads; the documents'
        std::vector<double> allowedRanges, mixedRanges;
    };
    const Case cases[] {
        { "projects alternating MPE Mode off and on", Load::project, off, off, on, { 2.0, 12.0 }, { 24.0, 48.0 } },
        // A preset keeps the instance's setting whatever it was saved with.
        { "presets saved with other settings, into an instance with MPE Mode on", Load::preset,
          { true, 2.0, 12.0 }, off, { true, 24.0, 48.0 }, { 12.0 }, { 2.0, 24.0, 48.0 } },
    };
    constexpr int loads = 400;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CorvalinAudioProcessor processor;
        processor.tuning.outputMode.store (0); // channel pitch bends, as the VST3 deliverable retunes
        processor.getSharedState().setTuningPreset ("5-EDO");
        processor.getSharedState().setTuningEnabled (true);
        prepare (processor, 48000.0, 32);

        const auto table = processor.tuning.getTable();
        const auto bendFor = [&table] (int key, double range) { return table.getNoteAndPitchBend (key, range).pitchBend; };

        // A key whose bend tells every range of the case apart.
        std::vector<double> ranges = c.allowedRanges;
        ranges.insert (ranges.end(), c.mixedRanges.begin(), c.mixedRanges.end());
        int key = -1;
        for (int candidate = 60; candidate < 72 && key < 0; ++candidate)
        {
            std::set<int> bends { 8192 };
            for (auto range : ranges)
                bends.insert (bendFor (candidate, range));
            if (bends.size() == ranges.size() + 1)
                key = candidate;
        }
        ASSERT_GE (key, 0);

        auto parameters = processor.parameterState.state;
        std::array<juce::MemoryBlock, 2> projects;
        std::array<juce::ValueTree, 2> presets;
        for (size_t i = 0; i < 2; ++i)
        {
            (i == 0 ? c.first : c.second).writeTo (parameters);
            projects[i] = saveState (processor);
            presets[i] = processor.createPresetState();
        }
        c.instance.writeTo (parameters);

        ProcessingThread host (processor, key);
        for (size_t i = 0; i < (size_t) loads; ++i)
        {
            const auto document = (i + 1) % 2; // second, first, second ...: every project load changes the setting
            if (c.load == Load::project)
            {
                restoreState (processor, projects[document]);
            }
            else
            {
                const ScopedPresetLoad pause (processor, processor.getSharedState(), "Mine");
                processor.loadState (presets[document], true, processor.isInstanceSyncEnabled());
                processor.engine.refreshFromState();
            }
        }
        host.stop();

        int mixed = 0, allBends = 0;
        for (auto range : c.mixedRanges)
            mixed += host.bendsSent[(size_t) bendFor (key, range)];
        for (auto count : host.bendsSent)
            allBends += count;
        EXPECT_EQ (mixed, 0) << "bends of a mixed setting, in " << host.blocks << " blocks";
        for (auto range : c.allowedRanges)
            EXPECT_GT (host.bendsSent[(size_t) bendFor (key, range)], 0) << "no bend for a range of " << range;
        // The channel's bend moves only when the range does: the first note's, then one per load at most.
        EXPECT_LE (allBends, loads + 1);
    }
}
