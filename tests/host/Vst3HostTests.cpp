#include "HostedPlugin.h"

#include <gtest/gtest.h>

TEST (HostedVst3, DescribesItselfAsTheCorvalinInstrument)
{
    auto found = HostedPlugin::describe();
    ASSERT_EQ (found.size(), 1) << HostedPlugin::bundlePath();
    const auto& d = *found[0];

    EXPECT_EQ (d.name, "Corvalin");
    EXPECT_EQ (d.manufacturerName, "Vexo Audio");
    EXPECT_EQ (d.version, "2.0.6");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_EQ (d.numInputChannels, 0);
}

TEST (HostedVst3, HasMidiInOutAndOneOutputBus)
{
    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}
