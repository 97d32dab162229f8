#include <gtest/gtest.h>

#include "platform/clap/Clap.h"
#include "platform/clap/ClapJuceCapabilities.h"

#include <cstring>

// Ids and numbers a host compares against; the layouts are checked at compile time in the
// headers themselves.
TEST (ClapAbi, IdsAndVersionAreThoseHostsExpect)
{
    EXPECT_STREQ (CLAP_PLUGIN_FACTORY_ID, "clap.plugin-factory");
    EXPECT_STREQ (CLAP_EXT_AUDIO_PORTS, "clap.audio-ports");
    EXPECT_STREQ (CLAP_EXT_NOTE_PORTS, "clap.note-ports");
    EXPECT_STREQ (CLAP_EXT_PARAMS, "clap.params");
    EXPECT_STREQ (CLAP_EXT_STATE, "clap.state");
    EXPECT_STREQ (CLAP_EXT_LATENCY, "clap.latency");
    EXPECT_STREQ (CLAP_EXT_LOG, "clap.log");
    EXPECT_STREQ (CLAP_EXT_GUI, "clap.gui");
    EXPECT_STREQ (CLAP_EXT_TIMER_SUPPORT, "clap.timer-support");
    EXPECT_STREQ (CLAP_EXT_POSIX_FD_SUPPORT, "clap.posix-fd-support");
    EXPECT_STREQ (CLAP_WINDOW_API_X11, "x11");

    const clap_version_t v = CLAP_VERSION_INIT;
    EXPECT_EQ (v.major, 1u);
    EXPECT_EQ (v.minor, 2u);
    EXPECT_EQ (v.revision, 0u);
    EXPECT_TRUE (clap_version_is_compatible (v));
    EXPECT_FALSE (clap_version_is_compatible (clap_version_t { 0, 19, 0 }));

    EXPECT_EQ (CLAP_EVENT_NOTE_ON, 0);
    EXPECT_EQ (CLAP_EVENT_NOTE_EXPRESSION, 4);
    EXPECT_EQ (CLAP_EVENT_PARAM_VALUE, 5);
    EXPECT_EQ (CLAP_EVENT_TRANSPORT, 9);
    EXPECT_EQ (CLAP_EVENT_MIDI, 10);
    EXPECT_EQ (CLAP_EVENT_MIDI2, 12);
    EXPECT_EQ (CLAP_NOTE_EXPRESSION_TUNING, 2);
    EXPECT_EQ (CLAP_PROCESS_CONTINUE, 1);
    EXPECT_EQ (CLAP_BEATTIME_FACTOR, int64_t (1) << 31);
}

TEST (ClapCapabilities, DefaultsAskForThePlainJucePath)
{
    clap_juce_extensions::clap_juce_audio_processor_capabilities caps;
    EXPECT_FALSE (caps.supportsDirectProcess());
    EXPECT_FALSE (caps.supportsNoteDialectClap (true));
    EXPECT_FALSE (caps.prefersNoteDialectClap (false));
    EXPECT_FALSE (caps.parameterChangeHandler);

    struct Direct : clap_juce_extensions::clap_juce_audio_processor_capabilities
    {
        bool supportsNoteDialectClap (bool) override { return true; }
    } direct;
    EXPECT_TRUE (direct.prefersNoteDialectClap (true));
}
