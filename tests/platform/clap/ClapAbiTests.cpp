/*
 * Checks the project's CLAP layer against the values the CLAP 1.2.0 ABI uses: extension and
 * feature id strings, the version and its compatibility test, event types, note expressions, flag
 * bits, process status and log severities. It also checks the defaults of the clap_juce_extensions
 * capabilities object, which choose between the plain JUCE path and direct CLAP processing.
 * Nothing is instantiated beyond constants and that object; each check compares a value from the
 * layer with a literal.
 */
#include <gtest/gtest.h>

#include "platform/clap/Clap.h"
#include "platform/clap/ClapJuceCapabilities.h"

#include <cstring>
#include <vector>

// Ids and numbers a host compares against; the layouts are checked at compile time in the
// headers themselves.
TEST (ClapAbi, IdsAndVersionAreThoseHostsExpect)
{
    // Hosts find extensions by comparing these strings, so one wrong character makes the host see
    // no extension at all.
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

    // CLAP_VERSION_INIT fills major, minor and revision in that order.
    const clap_version_t v = CLAP_VERSION_INIT;
    EXPECT_EQ (v.major, 1u);
    EXPECT_EQ (v.minor, 2u);
    EXPECT_EQ (v.revision, 0u);
    EXPECT_TRUE (clap_version_is_compatible (v));
    // A 0.x version is refused as incompatible.
    EXPECT_FALSE (clap_version_is_compatible (clap_version_t { 0, 19, 0 }));

    EXPECT_EQ (CLAP_EVENT_NOTE_ON, 0);
    EXPECT_EQ (CLAP_EVENT_NOTE_EXPRESSION, 4);
    EXPECT_EQ (CLAP_EVENT_PARAM_VALUE, 5);
    EXPECT_EQ (CLAP_EVENT_TRANSPORT, 9);
    EXPECT_EQ (CLAP_EVENT_MIDI, 10);
    EXPECT_EQ (CLAP_EVENT_MIDI2, 12);
    EXPECT_EQ (CLAP_NOTE_EXPRESSION_TUNING, 2);
    EXPECT_EQ (CLAP_PROCESS_CONTINUE, 1);
    // Beat time is fixed point: 1 << 31, that is 2147483648 units per beat.
    EXPECT_EQ (CLAP_BEATTIME_FACTOR, int64_t (1) << 31);
}

// A processor that overrides nothing keeps the plain JUCE processing path and JUCE's note
// handling.
TEST (ClapCapabilities, DefaultsAskForThePlainJucePath)
{
    clap_juce_extensions::clap_juce_audio_processor_capabilities caps;
    EXPECT_FALSE (caps.supportsDirectProcess());
    EXPECT_FALSE (caps.supportsNoteDialectClap (true));
    EXPECT_FALSE (caps.prefersNoteDialectClap (false));
    // parameterChangeHandler is a callable tested for emptiness; by default none is set.
    EXPECT_FALSE (caps.parameterChangeHandler);

    // Direct overrides only supportsNoteDialectClap, yet prefersNoteDialectClap now returns true,
    // so the default preference follows what supportsNoteDialectClap answers.
    struct Direct : clap_juce_extensions::clap_juce_audio_processor_capabilities
    {
        bool supportsNoteDialectClap (bool) override { return true; }
    } direct;
    EXPECT_TRUE (direct.prefersNoteDialectClap (true));
}

// Every number of the layer against the CLAP 1.2.0 value a host built on the official headers
// uses: one wrong bit and the host reads another flag.
TEST (ClapAbi, EveryConstantHasItsClap12Value)
{
    // Each entry pairs a name for the failure message with the layer's value and the expected one,
    // both widened to int64_t so that CLAP_INVALID_ID, 0xffffffff, compares as itself and not as a
    // negative 32-bit value. Each flag group is its own bit field, so the rescan, clear, port and
    // dialect groups restart at 1 << 0.
    const std::vector<std::pair<const char*, std::pair<int64_t, int64_t>>> constants {
        { "NAME_SIZE", { CLAP_NAME_SIZE, 256 } }, { "PATH_SIZE", { CLAP_PATH_SIZE, 1024 } },
        { "INVALID_ID", { CLAP_INVALID_ID, 0xffffffffLL } }, { "CORE_EVENT_SPACE_ID", { CLAP_CORE_EVENT_SPACE_ID, 0 } },
        { "BEATTIME_FACTOR", { CLAP_BEATTIME_FACTOR, 1LL << 31 } }, { "SECTIME_FACTOR", { CLAP_SECTIME_FACTOR, 1LL << 31 } },
        { "EVENT_IS_LIVE", { CLAP_EVENT_IS_LIVE, 1 } }, { "EVENT_DONT_RECORD", { CLAP_EVENT_DONT_RECORD, 2 } },
        { "EVENT_NOTE_ON", { CLAP_EVENT_NOTE_ON, 0 } }, { "EVENT_NOTE_OFF", { CLAP_EVENT_NOTE_OFF, 1 } },
        { "EVENT_NOTE_CHOKE", { CLAP_EVENT_NOTE_CHOKE, 2 } }, { "EVENT_NOTE_END", { CLAP_EVENT_NOTE_END, 3 } },
        { "EVENT_NOTE_EXPRESSION", { CLAP_EVENT_NOTE_EXPRESSION, 4 } }, { "EVENT_PARAM_VALUE", { CLAP_EVENT_PARAM_VALUE, 5 } },
        { "EVENT_PARAM_MOD", { CLAP_EVENT_PARAM_MOD, 6 } }, { "EVENT_PARAM_GESTURE_BEGIN", { CLAP_EVENT_PARAM_GESTURE_BEGIN, 7 } },
        { "EVENT_PARAM_GESTURE_END", { CLAP_EVENT_PARAM_GESTURE_END, 8 } }, { "EVENT_TRANSPORT", { CLAP_EVENT_TRANSPORT, 9 } },
        { "EVENT_MIDI", { CLAP_EVENT_MIDI, 10 } }, { "EVENT_MIDI_SYSEX", { CLAP_EVENT_MIDI_SYSEX, 11 } },
        { "EVENT_MIDI2", { CLAP_EVENT_MIDI2, 12 } },
        { "NOTE_EXPRESSION_VOLUME", { CLAP_NOTE_EXPRESSION_VOLUME, 0 } }, { "NOTE_EXPRESSION_PAN", { CLAP_NOTE_EXPRESSION_PAN, 1 } },
        { "NOTE_EXPRESSION_TUNING", { CLAP_NOTE_EXPRESSION_TUNING, 2 } }, { "NOTE_EXPRESSION_VIBRATO", { CLAP_NOTE_EXPRESSION_VIBRATO, 3 } },
        { "NOTE_EXPRESSION_EXPRESSION", { CLAP_NOTE_EXPRESSION_EXPRESSION, 4 } },
        { "NOTE_EXPRESSION_BRIGHTNESS", { CLAP_NOTE_EXPRESSION_BRIGHTNESS, 5 } },
        { "NOTE_EXPRESSION_PRESSURE", { CLAP_NOTE_EXPRESSION_PRESSURE, 6 } },
        { "TRANSPORT_HAS_TEMPO", { CLAP_TRANSPORT_HAS_TEMPO, 1 << 0 } },
        { "TRANSPORT_HAS_BEATS_TIMELINE", { CLAP_TRANSPORT_HAS_BEATS_TIMELINE, 1 << 1 } },
        { "TRANSPORT_HAS_SECONDS_TIMELINE", { CLAP_TRANSPORT_HAS_SECONDS_TIMELINE, 1 << 2 } },
        { "TRANSPORT_HAS_TIME_SIGNATURE", { CLAP_TRANSPORT_HAS_TIME_SIGNATURE, 1 << 3 } },
        { "TRANSPORT_IS_PLAYING", { CLAP_TRANSPORT_IS_PLAYING, 1 << 4 } },
        { "TRANSPORT_IS_RECORDING", { CLAP_TRANSPORT_IS_RECORDING, 1 << 5 } },
        { "TRANSPORT_IS_LOOP_ACTIVE", { CLAP_TRANSPORT_IS_LOOP_ACTIVE, 1 << 6 } },
        { "TRANSPORT_IS_WITHIN_PRE_ROLL", { CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL, 1 << 7 } },
        { "POSIX_FD_READ", { CLAP_POSIX_FD_READ, 1 << 0 } }, { "POSIX_FD_WRITE", { CLAP_POSIX_FD_WRITE, 1 << 1 } },
        { "POSIX_FD_ERROR", { CLAP_POSIX_FD_ERROR, 1 << 2 } },
        { "PARAM_IS_STEPPED", { CLAP_PARAM_IS_STEPPED, 1 << 0 } }, { "PARAM_IS_PERIODIC", { CLAP_PARAM_IS_PERIODIC, 1 << 1 } },
        { "PARAM_IS_HIDDEN", { CLAP_PARAM_IS_HIDDEN, 1 << 2 } }, { "PARAM_IS_READONLY", { CLAP_PARAM_IS_READONLY, 1 << 3 } },
        { "PARAM_IS_BYPASS", { CLAP_PARAM_IS_BYPASS, 1 << 4 } }, { "PARAM_IS_AUTOMATABLE", { CLAP_PARAM_IS_AUTOMATABLE, 1 << 5 } },
        { "PARAM_IS_AUTOMATABLE_PER_NOTE_ID", { CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID, 1 << 6 } },
        { "PARAM_IS_AUTOMATABLE_PER_KEY", { CLAP_PARAM_IS_AUTOMATABLE_PER_KEY, 1 << 7 } },
        { "PARAM_IS_AUTOMATABLE_PER_CHANNEL", { CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL, 1 << 8 } },
        { "PARAM_IS_AUTOMATABLE_PER_PORT", { CLAP_PARAM_IS_AUTOMATABLE_PER_PORT, 1 << 9 } },
        { "PARAM_IS_MODULATABLE", { CLAP_PARAM_IS_MODULATABLE, 1 << 10 } },
        { "PARAM_IS_MODULATABLE_PER_NOTE_ID", { CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID, 1 << 11 } },
        { "PARAM_IS_MODULATABLE_PER_KEY", { CLAP_PARAM_IS_MODULATABLE_PER_KEY, 1 << 12 } },
        { "PARAM_IS_MODULATABLE_PER_CHANNEL", { CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL, 1 << 13 } },
        { "PARAM_IS_MODULATABLE_PER_PORT", { CLAP_PARAM_IS_MODULATABLE_PER_PORT, 1 << 14 } },
        { "PARAM_REQUIRES_PROCESS", { CLAP_PARAM_REQUIRES_PROCESS, 1 << 15 } }, { "PARAM_IS_ENUM", { CLAP_PARAM_IS_ENUM, 1 << 16 } },
        { "PARAM_RESCAN_VALUES", { CLAP_PARAM_RESCAN_VALUES, 1 << 0 } }, { "PARAM_RESCAN_TEXT", { CLAP_PARAM_RESCAN_TEXT, 1 << 1 } },
        { "PARAM_RESCAN_INFO", { CLAP_PARAM_RESCAN_INFO, 1 << 2 } }, { "PARAM_RESCAN_ALL", { CLAP_PARAM_RESCAN_ALL, 1 << 3 } },
        { "PARAM_CLEAR_ALL", { CLAP_PARAM_CLEAR_ALL, 1 << 0 } }, { "PARAM_CLEAR_AUTOMATIONS", { CLAP_PARAM_CLEAR_AUTOMATIONS, 1 << 1 } },
        { "PARAM_CLEAR_MODULATIONS", { CLAP_PARAM_CLEAR_MODULATIONS, 1 << 2 } },
        { "AUDIO_PORT_IS_MAIN", { CLAP_AUDIO_PORT_IS_MAIN, 1 << 0 } },
        { "AUDIO_PORT_SUPPORTS_64BITS", { CLAP_AUDIO_PORT_SUPPORTS_64BITS, 1 << 1 } },
        { "AUDIO_PORT_PREFERS_64BITS", { CLAP_AUDIO_PORT_PREFERS_64BITS, 1 << 2 } },
        { "AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE", { CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE, 1 << 3 } },
        { "AUDIO_PORTS_RESCAN_NAMES", { CLAP_AUDIO_PORTS_RESCAN_NAMES, 1 << 0 } },
        { "AUDIO_PORTS_RESCAN_FLAGS", { CLAP_AUDIO_PORTS_RESCAN_FLAGS, 1 << 1 } },
        { "AUDIO_PORTS_RESCAN_CHANNEL_COUNT", { CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT, 1 << 2 } },
        { "AUDIO_PORTS_RESCAN_PORT_TYPE", { CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE, 1 << 3 } },
        { "AUDIO_PORTS_RESCAN_IN_PLACE_PAIR", { CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR, 1 << 4 } },
        { "AUDIO_PORTS_RESCAN_LIST", { CLAP_AUDIO_PORTS_RESCAN_LIST, 1 << 5 } },
        { "NOTE_DIALECT_CLAP", { CLAP_NOTE_DIALECT_CLAP, 1 << 0 } }, { "NOTE_DIALECT_MIDI", { CLAP_NOTE_DIALECT_MIDI, 1 << 1 } },
        { "NOTE_DIALECT_MIDI_MPE", { CLAP_NOTE_DIALECT_MIDI_MPE, 1 << 2 } }, { "NOTE_DIALECT_MIDI2", { CLAP_NOTE_DIALECT_MIDI2, 1 << 3 } },
        { "NOTE_PORTS_RESCAN_ALL", { CLAP_NOTE_PORTS_RESCAN_ALL, 1 << 0 } },
        { "NOTE_PORTS_RESCAN_NAMES", { CLAP_NOTE_PORTS_RESCAN_NAMES, 1 << 1 } },
        { "PROCESS_ERROR", { CLAP_PROCESS_ERROR, 0 } }, { "PROCESS_CONTINUE", { CLAP_PROCESS_CONTINUE, 1 } },
        { "PROCESS_CONTINUE_IF_NOT_QUIET", { CLAP_PROCESS_CONTINUE_IF_NOT_QUIET, 2 } },
        { "PROCESS_TAIL", { CLAP_PROCESS_TAIL, 3 } }, { "PROCESS_SLEEP", { CLAP_PROCESS_SLEEP, 4 } },
        { "LOG_DEBUG", { CLAP_LOG_DEBUG, 0 } }, { "LOG_INFO", { CLAP_LOG_INFO, 1 } }, { "LOG_WARNING", { CLAP_LOG_WARNING, 2 } },
        { "LOG_ERROR", { CLAP_LOG_ERROR, 3 } }, { "LOG_FATAL", { CLAP_LOG_FATAL, 4 } },
        { "LOG_HOST_MISBEHAVING", { CLAP_LOG_HOST_MISBEHAVING, 5 } },
        { "LOG_PLUGIN_MISBEHAVING", { CLAP_LOG_PLUGIN_MISBEHAVING, 6 } },
        { "VERSION_MAJOR", { CLAP_VERSION_MAJOR, 1 } }, { "VERSION_MINOR", { CLAP_VERSION_MINOR, 2 } },
        { "VERSION_REVISION", { CLAP_VERSION_REVISION, 0 } },
    };
    // The loop has one assertion, so the name streamed after it tells which constant failed.
    for (const auto& [name, values] : constants)
        EXPECT_EQ (values.first, values.second) << "CLAP_" << name;

    // Pairs of the layer's string and the expected text; EXPECT_STREQ compares contents, not
    // pointers.
    const std::vector<std::pair<const char*, const char*>> names {
        { CLAP_PLUGIN_FEATURE_INSTRUMENT, "instrument" }, { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, "audio-effect" },
        { CLAP_PLUGIN_FEATURE_NOTE_EFFECT, "note-effect" }, { CLAP_PLUGIN_FEATURE_SYNTHESIZER, "synthesizer" },
        { CLAP_WINDOW_API_WIN32, "win32" }, { CLAP_WINDOW_API_COCOA, "cocoa" }, { CLAP_WINDOW_API_WAYLAND, "wayland" },
        { CLAP_PORT_MONO, "mono" }, { CLAP_PORT_STEREO, "stereo" },
    };
    for (const auto& [ours, official] : names)
        EXPECT_STREQ (ours, official);
}
