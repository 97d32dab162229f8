#include <gtest/gtest.h>

#include "ClapTestHost.h"

TEST (ClapState, EmptyStreamDoesNotLoad)
{
    ClapModule module;
    ClapTestHost host;
    ClapInstance instance (module, host);
    auto* state = instance.extension<clap_plugin_state> (CLAP_EXT_STATE);
    ASSERT_NE (state, nullptr);

    MemoryIStream empty ({}, 1);
    EXPECT_FALSE (state->load (instance.plugin, &empty.stream));

    MemoryIStream garbage ({ 'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'a', 't', 'e' }, 1);
    EXPECT_FALSE (state->load (instance.plugin, &garbage.stream));

    clap_istream failing { nullptr, [] (const clap_istream*, void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE (state->load (instance.plugin, &failing));
}
