// Real-time safety of the built deliverables as a host sees them: on the processing thread the
// plug-in neither allocates, frees nor blocks, other than on the engine's own mutex, in steady
// state and while the host starts, stops, switches output, changes tuning and restores state.
#include "CaseRunner.h"
#include "GlobalStateEditor.h"
#include "PluginLoader.h"
#include "PluginPaths.h"
#include "RtCallCounter.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>

namespace
{
struct HostedDeliverable
{
    const char* name;
    juce::String (*path)();
    const char* moduleText; // a part of the loaded module's file path
};

const HostedDeliverable deliverables[] {
    { "CorvalinVst3", &PluginPaths::corvalinVst3, "Corvalin.vst3/" },
    { "CorvalinClap", &PluginPaths::corvalinClap, "Corvalin.clap" },
    { "BaselineVst3", &PluginPaths::baselineVst3, "CorvalinBaseline.vst3/" },
    { "BaselineClap", &PluginPaths::baselineClap, "CorvalinBaseline.clap" },
};

std::unique_ptr<HostedInstance> loadOrSkip (const HostedDeliverable& d, int blockSize, juce::String& why)
{
    const auto path = d.path();
    if (! PluginPaths::exists (path))
    {
        why = "not built: " + path;
        return nullptr;
    }
    auto instance = PluginLoader::load (path, 48000.0, blockSize, why);
    if (instance == nullptr)
        why = "does not load: " + why;
    return instance;
}

struct WatchModule
{
    explicit WatchModule (const char* text)
    {
        RtCallCounter::clearWatchedModules();
        RtCallCounter::watchModulesContaining (text);
        RtCallCounter::takeReport();
    }
    ~WatchModule() { RtCallCounter::clearWatchedModules(); }
};

struct ProcessCallScope
{
    ProcessCallScope() { RtCallCounter::beginProcessCall(); }
    ~ProcessCallScope() { RtCallCounter::endProcessCall(); }
};

void* (*volatile allocate) (size_t) = &malloc; // through a pointer, so the calls stay
void (*volatile release) (void*) = &free;

__attribute__ ((noinline)) void lockLikeAutomation (std::mutex& m)
{
    m.lock();
    m.unlock();
}
} // namespace

TEST (RtCallCounter, CountsHeapAndLockCallsOnlyInsideProcessCallsOfWatchedCode)
{
    WatchModule watch ("rt_safety_tests");
    std::mutex first, second;

    release (allocate (16)); // outside a process call: not counted
    {
        ProcessCallScope scope;
        release (allocate (16));
        first.lock();
        first.unlock();
        second.lock();
        second.unlock();
        second.lock();
        second.unlock();
    }
    const auto report = RtCallCounter::takeReport();

    EXPECT_EQ (report.processCalls, 1);
    EXPECT_EQ (report.plugin[RtCallCounter::allocation], 1) << report.describe();
    EXPECT_EQ (report.plugin[RtCallCounter::deallocation], 1) << report.describe();
    EXPECT_EQ (report.plugin[RtCallCounter::mutexLock], 3) << report.describe();
    ASSERT_EQ (report.pluginMutexes.size(), 2u);
    // The first mutex passes as the engine's; the one locked twice in one call does not.
    EXPECT_EQ (report.forbiddenCalls(), 1 + 1 + 2) << report.describe();
}

TEST (RtCallCounter, CountsCallsUnderAGivenFunctionApart)
{
    WatchModule watch ("rt_safety_tests");
    ASSERT_TRUE (RtCallCounter::countApartCallsUnder ("(anonymous namespace)::lockLikeAutomation"));
    EXPECT_FALSE (RtCallCounter::countApartCallsUnder ("noSuchFunctionAnywhere"));
    std::mutex m;
    {
        ProcessCallScope scope;
        lockLikeAutomation (m);
        lockLikeAutomation (m);
        m.lock(); // not under it: the plug-in's
        m.unlock();
    }
    const auto report = RtCallCounter::takeReport();
    EXPECT_EQ (report.hostAutomation[RtCallCounter::mutexLock], 2) << report.describe();
    EXPECT_EQ (report.plugin[RtCallCounter::mutexLock], 1) << report.describe();
}

TEST (RtCallCounter, SeesCallsMadeInsideADlopenedPlugin)
{
    const auto& d = deliverables[0];
    juce::String why;
    auto instance = loadOrSkip (d, 64, why);
    if (instance == nullptr)
        GTEST_SKIP() << why;
    instance->prepare (48000.0, 64);

    // Reading its state allocates inside the plug-in: counted when the flag is up, and only then.
    WatchModule watch (d.moduleText);
    instance->getState();
    EXPECT_EQ (RtCallCounter::takeReport().plugin[RtCallCounter::allocation], 0);
    {
        ProcessCallScope scope;
        instance->getState();
    }
    const auto report = RtCallCounter::takeReport();
    EXPECT_GT (report.plugin[RtCallCounter::allocation], 0) << report.describe();
    EXPECT_GT (report.plugin[RtCallCounter::deallocation], 0) << report.describe();
}

struct RtCase
{
    int deliverable;
    BenchCase benchCase;
    int blockSize;
};

class HostedRtSafety : public testing::TestWithParam<RtCase> {};

TEST_P (HostedRtSafety, ProcessingNeitherAllocatesNorBlocks)
{
    const auto param = GetParam();
    const auto& d = deliverables[param.deliverable];
    juce::String why;
    auto instance = loadOrSkip (d, param.blockSize, why);
    if (instance == nullptr)
        GTEST_SKIP() << why;

    WatchModule watch (d.moduleText);
    // A host may hand a parameter change to any block (here: the plug-in's own pitch reports
    // echoed back after a state restore); JUCE's VST3 wrapper then notifies the parameter's
    // listeners under their locks. That is JUCE's automation path, not the plug-in's processing.
    if (juce::String (d.name).endsWith ("Vst3"))
        ASSERT_TRUE (RtCallCounter::countApartCallsUnder ("juce::JuceVST3Component::processParameterChanges"));

    RunOptions options;
    options.blockSize = param.blockSize;
    // The changes case makes a start or stop, an output switch, a tuning change and a state
    // restore every second: 12 seconds go through each of its documents three times.
    options.seconds = param.benchCase == BenchCase::changes ? 12.0 : 6.0;
    options.realtimePriority = false;
    options.hooks = { &RtCallCounter::beginProcessCall, &RtCallCounter::endProcessCall };

    const auto result = CaseRunner::run (*instance, param.benchCase, options);
    const auto report = RtCallCounter::takeReport();

    EXPECT_EQ (report.processCalls, (int64_t) result.microsecondsPerBlock.size());
    const auto allowedMutexes = juce::String (d.name).endsWith ("Vst3") ? 2 : 1;
    EXPECT_EQ (report.forbiddenCalls (allowedMutexes), 0) << report.describe();
}

std::vector<RtCase> allCases()
{
    std::vector<RtCase> cases;
    for (int d = 0; d < (int) std::size (deliverables); ++d)
        for (auto c : { BenchCase::denseLoop, BenchCase::longMelody, BenchCase::changes })
            for (auto block : { 64, 512 })
                cases.push_back ({ d, c, block });
    return cases;
}

std::string caseName (const testing::TestParamInfo<RtCase>& info)
{
    const char* caseNames[] { "DenseLoop", "LongMelody", "Changes" };
    return std::string (deliverables[info.param.deliverable].name) + "_" + caseNames[(int) info.param.benchCase]
           + "_" + std::to_string (info.param.blockSize);
}

INSTANTIATE_TEST_SUITE_P (Deliverables, HostedRtSafety, testing::ValuesIn (allCases()), caseName);

// A CLAP host automating "Generate" hands the change to a process call. The plug-in takes the
// value there; what the change sets off (the parameter's listeners, the parameter tree, the
// engine's freeze) runs on the main thread, and the saved state shows the last value.
TEST (HostedRtSafetyAutomation, ClapParameterEventsNeitherAllocateNorBlock)
{
    const auto& d = deliverables[1];
    juce::String why;
    auto instance = loadOrSkip (d, 64, why);
    if (instance == nullptr)
        GTEST_SKIP() << why;
    ASSERT_TRUE (instance->prepare (48000.0, 64));

    TransportState transport;
    transport.playing = true;
    // The processing thread is never the main thread, as in a host.
    const auto processOnItsOwnThread = [&] (bool counted)
    {
        std::thread processing ([&] {
            std::optional<ProcessCallScope> scope;
            if (counted)
                scope.emplace();
            instance->process (64, transport);
        });
        processing.join();
        transport.samplePosition += 64;
        instance->runMessageThreadDuties();
    };
    processOnItsOwnThread (false); // the first block after load is not this test's subject

    WatchModule watch (d.moduleText);
    constexpr int changes = 9;
    for (int i = 0; i < changes; ++i)
    {
        ASSERT_TRUE (instance->setParameterText ("Generate", i % 2 == 0 ? "Off" : "On"));
        processOnItsOwnThread (true);
    }
    const auto report = RtCallCounter::takeReport();
    EXPECT_EQ (report.processCalls, changes);
    EXPECT_EQ (report.forbiddenCalls(), 0) << report.describe();

    double generate = -1.0;
    GlobalStateEditor::edit (instance->getState(), [&] (juce::XmlElement& document) {
        if (auto* parameters = document.getChildByName ("Parameters"))
            if (auto* param = parameters->getChildByAttribute ("id", "generate"))
                generate = param->getDoubleAttribute ("value", -1.0);
    });
    EXPECT_EQ (generate, 0.0) << "the last change (Off) did not reach the parameter tree";
}
