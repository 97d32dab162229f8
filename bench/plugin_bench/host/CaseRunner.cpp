/*
 * Runs one benchmark case on a hosted instance with two threads that take turns. A spawned
 * processing thread renders one second's worth of blocks and times each process call, then hands
 * the baton back to the calling thread. That thread applies the case script's changes for the next
 * second and pumps the plug-in's message-thread work before handing over again. Result vectors are
 * sized before the thread starts, so the processing thread only writes by block index. A lock
 * probe, when given, is drained before set-up, after it, after every block and once at the end.
 */
#include "CaseRunner.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
 // Under callgrind each use switches cost collection on or off, so a pair brackets one call;
 // without the header it expands to nothing.
 #define CORVALIN_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
 #define CORVALIN_TOGGLE_COLLECT()
#endif

namespace
{
// Hand-over between the processing thread and the message thread at each second of audio.
class Baton
{
public:
    // Sets whose turn it is under the mutex and notifies after releasing it, so a woken thread
    // does not block again on the lock.
    void give (bool toProcessing)
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            processingTurn = toProcessing;
        }
        changed.notify_all();
    }

    // The predicate form returns at once when the give came before the wait, and it survives
    // spurious wake-ups.
    void waitFor (bool processingSide)
    {
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait (lock, [&] { return processingTurn == processingSide; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    // Starts on the message side, so the processing thread waits for the first give (true).
    bool processingTurn = false;
};

// Asks for SCHED_FIFO at priority 70, or at the system maximum if that is lower. It returns false
// when the call is refused, as it is for a process without real-time permission, and the run then
// goes on at normal priority.
bool raiseToRealtime()
{
    sched_param param {};
    param.sched_priority = juce::jmin (70, sched_get_priority_max (SCHED_FIFO));
    return pthread_setschedparam (pthread_self(), SCHED_FIFO, &param) == 0;
}

// RUSAGE_THREAD counts the calling thread only, so message-thread faults stay out.
long minorFaultsOfThisThread()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Duties run on both sides of the dispatch loop so that work asked for by a dispatched message is
// served in the same pump; without a MessageManager only the duties run.
void pumpMessageThread (HostedInstance& instance, int milliseconds)
{
    instance.runMessageThreadDuties();
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        mm->runDispatchLoopUntil (milliseconds);
    instance.runMessageThreadDuties();
}
} // namespace

RunResult CaseRunner::run (HostedInstance& instance, BenchCase benchCase, const RunOptions& options)
{
    const auto* probe = options.lockProbe;
    if (probe != nullptr)
        probe->takeFigures(); // what loading did is not this run's

    instance.prepare (options.sampleRate, options.blockSize);
    BenchCaseScript script (benchCase, instance);
    script.setUp();
    pumpMessageThread (instance, 50);

    // Rounded up: 48000 Hz at 64 samples gives 750 blocks, while 44100 Hz gives 689.06, so 690,
    // slightly more than a second of audio per turn.
    const auto blocksPerSecond = (int) std::ceil (options.sampleRate / options.blockSize);
    // At least one second always runs, and a fractional length rounds up; 600 s at 750 blocks
    // makes 450000 blocks.
    const auto seconds = juce::jmax (1, (int) std::ceil (options.seconds));
    const auto totalBlocks = (size_t) blocksPerSecond * (size_t) seconds;

    RunResult result;
    result.microsecondsPerBlock.resize (totalBlocks);
    result.blocksPerSecond = blocksPerSecond;
    if (probe != nullptr)
    {
        result.lockWaitMicrosecondsPerBlock.resize (totalBlocks);
        result.longestMessageHoldUs = probe->takeFigures().longestMessageHoldUs; // the set-up's restores
    }
    double longestHold = result.longestMessageHoldUs; // both threads, never at once (the baton)

    Baton baton;
    TransportState transport;
    transport.sampleRate = options.sampleRate;

    std::thread processing ([&]
    {
        result.realtimePriority = options.realtimePriority && raiseToRealtime();
        size_t block = 0;
        for (int second = 0; second < seconds; ++second)
        {
            // The transport is read only after the message thread has made its changes, so each
            // second plays with the latest atSecond's state.
            baton.waitFor (true);
            transport.playing = script.isTransportPlaying();
            transport.bpm = script.getTempo();

            for (int i = 0; i < blocksPerSecond; ++i, ++block)
            {
                const bool profiled = options.profileFirstBlock && block == 0;
                if (options.hooks.before != nullptr)
                    options.hooks.before();
                // getrusage runs only for block 0 and outside the timed span.
                const auto faultsBefore = block == 0 ? minorFaultsOfThisThread() : 0;
                if (profiled)
                    CORVALIN_TOGGLE_COLLECT();
                const auto start = std::chrono::steady_clock::now();
                instance.process (options.blockSize, transport);
                const auto end = std::chrono::steady_clock::now();
                if (profiled)
                    CORVALIN_TOGGLE_COLLECT();
                if (block == 0)
                    result.firstBlockPageFaults = minorFaultsOfThisThread() - faultsBefore;
                if (options.hooks.after != nullptr)
                    options.hooks.after();
                if (probe != nullptr)
                {
                    // Taken after the timed span, so the probe's cost never enters a block's time.
                    const auto figures = probe->takeFigures();
                    result.lockWaitMicrosecondsPerBlock[block] = (float) figures.longestBlockWaitUs;
                    longestHold = std::max (longestHold, figures.longestMessageHoldUs);
                }

                result.microsecondsPerBlock[block] = std::chrono::duration<float, std::micro> (end - start).count();
                result.noteEvents += instance.getLastNoteEventCount();
                // A stopped transport keeps its position, so playing again resumes where it
                // stopped.
                if (transport.playing)
                    transport.samplePosition += options.blockSize;
            }
            baton.give (false);
        }
    });

    for (int second = 0; second < seconds; ++second)
    {
        // Hands over the turn and waits for the second to be rendered. atSecond then runs for the
        // last second too, with no block after it.
        baton.give (true);
        baton.waitFor (false);
        script.atSecond (second + 1);
        pumpMessageThread (instance, 1);
    }
    processing.join();
    if (probe != nullptr)
        result.longestMessageHoldUs = std::max (longestHold, probe->takeFigures().longestMessageHoldUs);
    return result;
}
