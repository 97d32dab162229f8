/*
 * Checks that an activated plug-in runs blocks with and without a host transport, that its output
 * events come in time order and its audio is overwritten, and that a call to process before
 * activation reports an error.
 */
#include <gtest/gtest.h>

#include "ClapPluginTest.h"

namespace
{
using ClapProcess = ClapPluginTest;

// True when no event's absolute sample is earlier than the one before it; equal samples count as
// sorted, and empty or single-event lists pass.
bool isSortedByTime (const std::vector<TransportRun::TimedEvent>& events)
{
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].sample < events[i - 1].sample)
            return false;
    return true;
}
} // namespace

TEST_F (ClapProcess, RunsWithAndWithoutTransportAndClearsItsOutput)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));

    for (bool withTransport : { true, false })
    {
        TransportRun run;
        run.withTransport = withTransport;
        std::vector<float> audio;
        const auto events = run.run (*instance.plugin, 4.0, 0, &audio);
        EXPECT_TRUE (isSortedByTime (events));
        // TransportRun fills both channels with 0.5 before every block, so an all-zero last block
        // means the plug-in wrote every sample itself.
        for (auto sample : audio)
            ASSERT_EQ (sample, 0.0f);
    }
}

TEST_F (ClapProcess, RefusesToProcessBeforeActivation)
{

    clap_process process {};
    process.frames_count = 64;
    EXPECT_EQ (instance.plugin->process (instance.plugin, &process), CLAP_PROCESS_ERROR);
}
