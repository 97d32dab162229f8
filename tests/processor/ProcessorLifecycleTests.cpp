/*
 * Checks the processor's fixed answers to the host, its single mono-or-stereo output bus and its
 * 64-byte alignment on the heap. It also checks a process-wide count of live instances and the
 * shared state that the first instance fills from the default preset and later ones join. The
 * state dies with the last instance. Finally, loading and saving state from a non-message thread
 * must hold the message thread off while it changes the parameter tree.
 */
#include "ProcessorTestSupport.h"

#include "music/Identifiers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (ProcessorLifecycle, AnswersTheHostAndDeclaresItsBuses)
{
    CorvalinAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Corvalin");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // One program, whose name is empty.
    EXPECT_EQ (processor.getProgramName (0), "");

    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    // Every parameter the processor exposes to the host; adding or removing one changes this
    // count.
    EXPECT_EQ (processor.getParameters().size(), 82);
    EXPECT_EQ (processor.temporaryState.getType().toString(), "TemporaryState");
}

TEST (ProcessorLifecycle, AcceptsOnlyMonoOrStereoOutput)
{
    CorvalinAudioProcessor processor;
    const auto layoutWith = [] (const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return layout;
    };
    // Mono and stereo on the one output bus are taken. The final check shows that an empty layout,
    // with no output bus at all, is refused just like 5.1 or a disabled bus.
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::mono())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::create5point1())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::disabled())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (juce::AudioProcessor::BusesLayout()));
}

TEST (ProcessorLifecycle, IsAllocatedOnA64ByteBoundary)
{
    // Checks the declared alignment at compile time. The loop then checks that heap allocations
    // through make_unique honour it, over four tries.
    static_assert (alignof (CorvalinAudioProcessor) == 64);
    for (int i = 0; i < 4; ++i)
    {
        auto processor = std::make_unique<CorvalinAudioProcessor>();
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (processor.get()) % 64, 0u);
    }
}

TEST (ProcessorLifecycle, CountsLiveInstances)
{
    // Requires that no instance survives from earlier tests in the same process, because the count
    // is process-wide.
    ASSERT_EQ (CorvalinAudioProcessor::getInstanceCount(), 0);
    {
        CorvalinAudioProcessor first;
        EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), 1);
        {
            CorvalinAudioProcessor second;
            EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), 2);
        }
        EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), 1);
    }
    EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), 0);
}

TEST (ProcessorLifecycle, FirstInstanceLoadsTheDefaultPresetAndLaterOnesJoinIt)
{
    auto first = std::make_unique<CorvalinAudioProcessor>();
    auto& shared = first->getSharedState();
    EXPECT_EQ (shared.getPreset(), "Overtone Series 1");
    EXPECT_EQ (shared.getHarmonicTypeId(), "overtone_1");
    EXPECT_TRUE (shared.isComplete());

    // Set before the second instance exists, to show that the newcomer joins the live state rather
    // than reloading the default preset.
    shared.setTonic (5);
    auto second = std::make_unique<CorvalinAudioProcessor>();
    EXPECT_EQ (&second->getSharedState(), &first->getSharedState());
    EXPECT_EQ (second->getSharedState().getTonic(), 5);

    // Once every instance is gone the process-wide state dies, and the next instance is first again.
    second.reset();
    first.reset();
    auto third = std::make_unique<CorvalinAudioProcessor>();
    // Tonic 0 and the default preset again show the state was rebuilt, not kept from the destroyed
    // pair.
    EXPECT_EQ (third->getSharedState().getTonic(), 0);
    EXPECT_EQ (third->getSharedState().getPreset(), "Overtone Series 1");
}

TEST (ProcessorLifecycle, ManyInstancesComeAndGoInAnyOrder)
{
    std::vector<std::unique_ptr<CorvalinAudioProcessor>> processors;
    for (int i = 0; i < 12; ++i)
        processors.push_back (std::make_unique<CorvalinAudioProcessor>());
    EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), 12);

    // Destroys the even indices (0, 2, ..., 10), leaving six. Index 1 survives and is detached
    // before every survivor is prepared and processes a block.
    for (size_t i = 0; i < processors.size(); i += 2)
        processors[i].reset();
    processors[1]->setInstanceSyncEnabled (false);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (auto& processor : processors)
        if (processor != nullptr)
        {
            prepare (*processor, 48000.0, 256);
            processor->processBlock (buffer, midi);
        }
    // Destroys the six survivors in vector order, the detached one among them.
    processors.clear();
    EXPECT_EQ (CorvalinAudioProcessor::getInstanceCount(), 0);
}

namespace
{
// Records, for every change of a tree made on a thread other than the message thread, whether
// that thread held the message thread off while it made it.
struct OffThreadChangeWatcher : juce::ValueTree::Listener
{
    // Property changes and redirections both count, so a restore that replaces the tree wholesale
    // is seen too.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { record(); }
    void valueTreeRedirected (juce::ValueTree&) override { record(); }

    // Changes on the message thread are ignored. Any other change counts as off-thread, and as
    // unguarded when its thread does not hold the MessageManager lock.
    void record()
    {
        auto* mm = juce::MessageManager::getInstance();
        if (mm->isThisTheMessageThread())
            return;
        ++offThreadChanges;
        if (! mm->currentThreadHasLockedMessageManager())
            ++unguardedChanges;
    }

    // Atomic because the host thread writes these while the test thread reads them.
    std::atomic<int> offThreadChanges { 0 }, unguardedChanges { 0 };
};
} // namespace

// A VST3 host on Linux loads and saves state on its own thread while JUCE runs the plug-in's
// timers on a message thread of its own: the state calls must keep that thread out of the trees.
TEST (ProcessorLifecycle, StateCallsFromAHostThreadHoldTheMessageThreadOff)
{
    CorvalinAudioProcessor source;
    // The saved document holds melodyOutput on, so restoring it into a fresh instance is a real
    // change the watcher sees.
    source.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    const auto saved = saveState (source);

    CorvalinAudioProcessor processor;
    OffThreadChangeWatcher watcher;
    processor.parameterState.state.addListener (&watcher);

    std::atomic<bool> finished { false };
    juce::MemoryBlock savedOffThread;
    // Prepare, restore and save all run on this thread, as a host's own thread would call them.
    std::thread host ([&]
    {
        processor.prepareToPlay (48000.0, 512);
        restoreState (processor, saved);
        processor.getStateInformation (savedOffThread);
        finished = true;
    });
    // The message thread keeps dispatching, as JUCE's own message thread does in a host.
    while (! finished)
        pumpMessages (5);
    host.join();
    processor.parameterState.state.removeListener (&watcher);

    // At least one change must have happened off the message thread, so the zero below is not met
    // by default.
    EXPECT_GT (watcher.offThreadChanges.load(), 0);
    EXPECT_EQ (watcher.unguardedChanges.load(), 0);
    // The restore did take effect while being guarded.
    EXPECT_TRUE ((bool) processor.parameterState.state.getProperty (IDs::melodyOutput));
    EXPECT_GT (savedOffThread.getSize(), 0u);
}
