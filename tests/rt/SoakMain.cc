// Soak: many instances of each built deliverable alive in one process, restored from a saved
// state, processed with a moving transport and destroyed, then a few more after them. Run under
// valgrind by CTest, which fails the test on any memory error or leak.
#include "BenchCase.h"
#include "PluginLoader.h"
#include "PluginPaths.h"

#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A saved project: the first instance's state after the dense-loop set-up.
juce::MemoryBlock makeSavedState (const juce::String& path)
{
    juce::String error;
    auto first = PluginLoader::load (path, sampleRate, blockSize, error);
    if (first == nullptr)
        return {};
    first->prepare (sampleRate, blockSize);
    BenchCaseScript script (BenchCase::denseLoop, *first);
    script.setUp();
    return first->getState();
}

bool soak (const juce::String& path, int instances, int rounds)
{
    // An empty state is restored all the same: hosts hand back whatever they were given.
    const auto saved = makeSavedState (path);
    if (saved.isEmpty())
        std::printf ("soak: note: %s saved an empty state\n", path.toRawUTF8());

    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::unique_ptr<HostedInstance>> alive;
        for (int i = 0; i < instances; ++i)
        {
            juce::String error;
            auto instance = PluginLoader::load (path, sampleRate, blockSize, error);
            if (instance == nullptr)
            {
                std::fprintf (stderr, "soak: instance %d of %s: %s\n", i, path.toRawUTF8(), error.toRawUTF8());
                return false;
            }
            instance->prepare (sampleRate, blockSize);
            instance->setState (saved);
            alive.push_back (std::move (instance));
        }

        TransportState transport;
        transport.playing = true;
        transport.bpm = 300.0;
        for (int block = 0; block < 40; ++block, transport.samplePosition += blockSize)
        {
            for (auto& instance : alive)
                instance->process (blockSize, transport);
            if (block % 10 == 9)
            {
                for (auto& instance : alive)
                    instance->runMessageThreadDuties();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            }
        }
        alive.clear();
    }
    std::printf ("soak: %d instances x %d rounds of %s\n", instances, rounds, path.toRawUTF8());
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const int instances = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 50;
    juce::ScopedJuceInitialiser_GUI juce;

    int soaked = 0;
    bool ok = true;
    for (const auto& path : { PluginPaths::corvalinVst3(), PluginPaths::corvalinClap() })
    {
        if (! PluginPaths::exists (path))
        {
            std::printf ("soak: skipped, not built: %s\n", path.toRawUTF8());
            continue;
        }
        // Then a few more once all have gone, as when a host closes and reopens a project.
        ok = soak (path, instances, 1) && soak (path, juce::jmax (1, instances / 10), 1) && ok;
        ++soaked;
    }
    if (soaked == 0)
    {
        std::fprintf (stderr, "soak: no deliverable built\n");
        return 1;
    }
    return ok ? 0 : 1;
}
