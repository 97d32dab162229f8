#include "CaseRunner.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// Hand-over between the processing thread and the message thread at each second of audio.
class Baton
{
public:
    void give (bool toProcessing)
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            processingTurn = toProcessing;
        }
        changed.notify_all();
    }

    void waitFor (bool processingSide)
    {
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait (lock, [&] { return processingTurn == processingSide; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool processingTurn = false;
};

bool raiseToRealtime()
{
    sched_param param {};
    param.sched_priority = juce::jmin (70, sched_get_priority_max (SCHED_FIFO));
    return pthread_setschedparam (pthread_self(), SCHED_FIFO, &param) == 0;
}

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
    instance.prepare (options.sampleRate, options.blockSize);
    BenchCaseScript script (benchCase, instance);
    script.setUp();
    pumpMessageThread (instance, 50);

    const auto blocksPerSecond = (int) std::ceil (options.sampleRate / options.blockSize);
    const auto seconds = juce::jmax (1, (int) std::ceil (options.seconds));
    const auto totalBlocks = (size_t) blocksPerSecond * (size_t) seconds;

    RunResult result;
    result.microsecondsPerBlock.resize (totalBlocks);

    Baton baton;
    TransportState transport;
    transport.sampleRate = options.sampleRate;

    std::thread processing ([&]
    {
        result.realtimePriority = options.realtimePriority && raiseToRealtime();
        size_t block = 0;
        for (int second = 0; second < seconds; ++second)
        {
            baton.waitFor (true);
            transport.playing = script.isTransportPlaying();
            transport.bpm = script.getTempo();

            for (int i = 0; i < blocksPerSecond; ++i, ++block)
            {
                if (options.hooks.before != nullptr)
                    options.hooks.before();
                const auto start = std::chrono::steady_clock::now();
                instance.process (options.blockSize, transport);
                const auto end = std::chrono::steady_clock::now();
                if (options.hooks.after != nullptr)
                    options.hooks.after();

                result.microsecondsPerBlock[block] = std::chrono::duration<float, std::micro> (end - start).count();
                result.noteEvents += instance.getLastNoteEventCount();
                if (transport.playing)
                    transport.samplePosition += options.blockSize;
            }
            baton.give (false);
        }
    });

    for (int second = 0; second < seconds; ++second)
    {
        baton.give (true);
        baton.waitFor (false);
        script.atSecond (second + 1);
        pumpMessageThread (instance, 1);
    }
    processing.join();
    return result;
}
