#include <gtest/gtest.h>

#include "ClapTestHost.h"

namespace
{
bool isSortedByTime (const std::vector<TransportRun::TimedEvent>& events)
{
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].sample < events[i - 1].sample)
            return false;
    return true;
}
} // namespace

TEST (ClapProcess, RunsWithAndWithoutTransportAndClearsItsOutput)
{
    ClapModule module;
    ClapTestHost host;
    ClapInstance instance (module, host);
    ASSERT_NE (instance.plugin, nullptr);
    ASSERT_TRUE (instance.activate (48000.0, 512));

    for (bool withTransport : { true, false })
    {
        TransportRun run;
        run.withTransport = withTransport;
        std::vector<float> audio;
        const auto events = run.run (*instance.plugin, 4.0, 0, &audio);
        EXPECT_TRUE (isSortedByTime (events));
        for (auto sample : audio)
            ASSERT_EQ (sample, 0.0f);
    }
}

TEST (ClapProcess, RefusesToProcessBeforeActivation)
{
    ClapModule module;
    ClapTestHost host;
    ClapInstance instance (module, host);
    ASSERT_NE (instance.plugin, nullptr);

    clap_process process {};
    process.frames_count = 64;
    EXPECT_EQ (instance.plugin->process (instance.plugin, &process), CLAP_PROCESS_ERROR);
}
