/*
 * Tests the state extension as a host uses it. Empty, unreadable and failing streams are refused.
 * A save made one byte per write call loads into a second instance one byte per read call, while
 * truncated copies of that save are refused and change nothing. A project's MPE setting and bend
 * range come back in a new instance through the text helpers, and that restore marks nothing dirty
 * in the host.
 */
#include <gtest/gtest.h>

#include "ClapPluginTest.h"
#include "ClapSavedState.h"
#include "ClapStateText.h"

namespace
{
using ClapState = ClapPluginTest;
} // namespace

TEST_F (ClapState, EmptyStreamDoesNotLoad)
{
    auto* state = instance.extension<clap_plugin_state> (CLAP_EXT_STATE);
    ASSERT_NE (state, nullptr);

    // The second argument caps each transfer at one byte, the "one byte at a time" of the test
    // names.
    MemoryIStream empty ({}, 1);
    EXPECT_FALSE (state->load (instance.plugin, &empty.stream));

    MemoryIStream garbage ({ 'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'a', 't', 'e' }, 1);
    EXPECT_FALSE (state->load (instance.plugin, &garbage.stream));

    // A stream with no context whose read reports an error at once, so the plug-in must handle a
    // failure on its very first read.
    clap_istream failing { nullptr, [] (const clap_istream*, void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE (state->load (instance.plugin, &failing));
}

namespace
{
// Returns the info of the parameter at index 0; the caller checks first that the plug-in has at
// least one parameter.
clap_param_info firstSteppedOrAnyParameter (const clap_plugin_params& params, const clap_plugin* plugin)
{
    clap_param_info info {};
    params.get_info (plugin, 0, &info);
    return info;
}

// Sends one value event through flush, outside any process call, then reads the value back; true
// only when get_value succeeds and lands within 1e-3 of what was sent.
bool setParameter (const clap_plugin* plugin, const clap_plugin_params& params, clap_id id, double value)
{
    InputEvents in;
    in.add (makeParamValueEvent (id, value));
    OutputEvents out;
    params.flush (plugin, in.get(), out.get());
    double now = 0;
    return params.get_value (plugin, id, &now) && std::abs (now - value) < 1e-3;
}
} // namespace

TEST_F (ClapState, RoundTripsThroughStreamsMovingOneByteAtATime)
{
    auto& source = instance;
    auto* params = source.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    auto* state = source.extension<clap_plugin_state> (CLAP_EXT_STATE);
    ASSERT_NE (params, nullptr);
    ASSERT_NE (state, nullptr);
    ASSERT_GT (params->count (source.plugin), 0u);

    const auto info = firstSteppedOrAnyParameter (*params, source.plugin);
    // A stepped parameter goes to its maximum, any other to three quarters of its range; for a
    // range of 0 to 1 that gives 0.75.
    const auto changed = info.min_value + (info.max_value - info.min_value) * ((info.flags & CLAP_PARAM_IS_STEPPED) ? 1.0 : 0.75);
    ASSERT_TRUE (setParameter (source.plugin, *params, info.id, changed));

    MemoryOStream saved (1);
    ASSERT_TRUE (state->save (source.plugin, &saved.stream));
    // More than 9 bytes: the framing alone takes 8 header bytes and a closing zero, so 9 would
    // carry an empty document.
    ASSERT_GT (saved.data.size(), 9u);
    // One write call per byte shows that the plug-in copes with a stream taking a single byte per
    // call.
    EXPECT_EQ (saved.calls, (int) saved.data.size());

    ClapHost otherHost;
    ClapInstance target (module, otherHost);
    auto* targetParams = target.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    auto* targetState = target.extension<clap_plugin_state> (CLAP_EXT_STATE);
    double before = 0;
    ASSERT_TRUE (targetParams->get_value (target.plugin, info.id, &before));
    // The target must start from a different value, or the load below could pass without restoring
    // anything.
    ASSERT_NE (before, changed);

    // Truncated copies fail and change nothing.
    for (size_t cut : { size_t (1), size_t (9), saved.data.size() / 2, saved.data.size() - 1 })
    {
        MemoryIStream truncated ({ saved.data.begin(), saved.data.begin() + (long) cut }, 1);
        EXPECT_FALSE (targetState->load (target.plugin, &truncated.stream)) << cut;
    }
    double still = 0;
    targetParams->get_value (target.plugin, info.id, &still);
    // After all the refused loads the target keeps the value it started with.
    EXPECT_EQ (still, before);

    MemoryIStream whole (saved.data, 1);
    ASSERT_TRUE (targetState->load (target.plugin, &whole.stream));
    double after = 0;
    ASSERT_TRUE (targetParams->get_value (target.plugin, info.id, &after));
    EXPECT_NEAR (after, changed, 1e-3);
}

// MPE Mode and the bend ranges describe the synth a project drives: a project reopened in a new
// instance brings back its own, and one saved with MPE Mode off switches it off again. The host's
// own restore is no change it must be told of.
TEST_F (ClapState, AProjectReopensWithItsMpeModeAndBendRanges)
{
    ASSERT_TRUE (loadChanged (instance, { { "Parameters", "mpeEnabled", "1" }, { "Parameters", "pitchBendRange", "12" } }));
    const auto project = savedStateText (instance);
    ASSERT_TRUE (project.has_value());

    ClapHost otherHost;
    ClapInstance reopened (module, otherHost);
    ASSERT_NE (reopened.plugin, nullptr);
    // A fresh instance either stores MPE off or has no such attribute; both read as "0".
    EXPECT_EQ (storedAttribute (reopened, "Parameters", "mpeEnabled").value_or ("0"), "0");
    ASSERT_TRUE (loadStateText (reopened, *project));
    EXPECT_EQ (storedAttribute (reopened, "Parameters", "mpeEnabled"), "1");
    // The range was written as "12" but the plug-in stores it back as "12.0".
    EXPECT_EQ (storedAttribute (reopened, "Parameters", "pitchBendRange"), "12.0");

    auto switchedOff = *project;
    ASSERT_TRUE (ClapStateText::setAttribute (switchedOff, "Parameters", "mpeEnabled", "0"));
    ASSERT_TRUE (loadStateText (reopened, switchedOff));
    EXPECT_EQ (storedAttribute (reopened, "Parameters", "mpeEnabled"), "0");
    // Serves main-thread work the load may have left before checking that the host was told of no
    // change.
    pumpMainThread (reopened, 300);
    EXPECT_EQ (otherHost.dirtyMarks, 0);
}
