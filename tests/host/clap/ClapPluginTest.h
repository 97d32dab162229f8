#pragma once

#include "ClapTestHost.h"

#include <gtest/gtest.h>

// The built plug-in loaded as a host loads it: its module, a host and one instance.
class ClapPluginTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE (instance.plugin, nullptr) << module.getError(); }

    ClapModule module;
    ClapHost host;
    ClapInstance instance { module, host };
};
