/*
 * Loads the built CLAP module and checks what a host reads from it before and right after creating
 * an instance: the single plug-in descriptor and its features, that creation takes only the exact
 * id, the note and audio ports, latency, the parameter list, the timers and file descriptors the
 * plug-in registers with the host, and the user guide shipped next to the module. ClapModule tests
 * load the module and build their own host and instance; the ClapPlugin tests get both from the
 * ClapPluginTest fixture.
 */
#include <gtest/gtest.h>

#include "ClapPluginTest.h"

#include <filesystem>
#include <set>
#include <string>

namespace
{
using ClapPlugin = ClapPluginTest;
} // namespace

TEST (ClapModule, DescribesOnePluginAsHostsExpect)
{
    ClapModule module;
    ASSERT_TRUE (module.isLoaded()) << module.getError();
    EXPECT_TRUE (clap_version_is_compatible (module.entry->clap_version));
    // A factory id the module does not offer must come back null rather than some default factory.
    EXPECT_EQ (module.entry->get_factory ("clap.preset-discovery-factory"), nullptr);

    ASSERT_EQ (module.factory->get_plugin_count (module.factory), 1u);
    // The module holds exactly one plug-in, so index 1 is one past the end and must be refused.
    EXPECT_EQ (module.factory->get_plugin_descriptor (module.factory, 1), nullptr);
    auto* d = module.factory->get_plugin_descriptor (module.factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (d->clap_version));
    EXPECT_STREQ (d->id, "com.vexoaudio.corvalin");
    EXPECT_STREQ (d->name, "Corvalin");
    EXPECT_STREQ (d->vendor, "Vexo Audio");
    EXPECT_STREQ (d->version, "2.0.6");
    EXPECT_STREQ (d->url, "");
    EXPECT_STREQ (d->manual_url, "");
    EXPECT_STREQ (d->support_url, "");

    std::vector<std::string> features;
    // The features list ends at a null entry; the loop also copes with a null list, which then
    // compares equal to nothing expected.
    for (auto* f = d->features; f != nullptr && *f != nullptr; ++f)
        features.emplace_back (*f);
    EXPECT_EQ (features, (std::vector<std::string> { "instrument", "note-effect" }));
}

TEST (ClapModule, CreatesOnlyItsOwnExactId)
{
    ClapModule module;
    ASSERT_TRUE (module.isLoaded()) << module.getError();
    ClapHost host;
    // Each id differs from the real one by a suffix, an extra part, truncation, emptiness or
    // letter case, so only an exact, case-sensitive match may create a plug-in.
    for (const char* id : { "com.vexoaudio.corvalin2", "com.vexoaudio.corvalin.extra", "com.vexoaudio.corv", "", "COM.VEXOAUDIO.CORVALIN" })
    {
        auto* plugin = module.factory->create_plugin (module.factory, host.get(), id);
        EXPECT_EQ (plugin, nullptr) << id;
        // A plug-in wrongly created is destroyed so that the failure does not also leak an
        // instance.
        if (plugin != nullptr)
            plugin->destroy (plugin);
    }

    // After all the refusals, the exact id must still create a plug-in.
    ClapInstance instance (module, host);
    EXPECT_NE (instance.plugin, nullptr);
}

TEST_F (ClapPlugin, HasItsNotePortsAndOneStereoOutput)
{

    auto* notes = instance.extension<clap_plugin_note_ports> (CLAP_EXT_NOTE_PORTS);
    ASSERT_NE (notes, nullptr);
    struct Expected
    {
        bool isInput;
        clap_id id;
        const char* name;
    };
    // Inputs and outputs are checked in turn with their own expected port id and name, each side
    // holding exactly one note port.
    for (auto [isInput, id, name] : { Expected { true, 32, "JUCE Note Input" }, Expected { false, 4, "JUCE Note Output" } })
    {
        ASSERT_EQ (notes->count (instance.plugin, isInput), 1u);
        clap_note_port_info info {};
        ASSERT_TRUE (notes->get (instance.plugin, 0, isInput, &info));
        EXPECT_EQ (info.id, id);
        EXPECT_STREQ (info.name, name);
        EXPECT_EQ (info.supported_dialects, (uint32_t) (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI));
        EXPECT_EQ (info.preferred_dialect, (uint32_t) CLAP_NOTE_DIALECT_CLAP);
        // Index 1 is past the single port on each side, so the query must fail.
        EXPECT_FALSE (notes->get (instance.plugin, 1, isInput, &info));
    }

    auto* audio = instance.extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (audio, nullptr);
    // An instrument takes no audio in; its one stereo output therefore has no input to pair with
    // for in-place processing.
    EXPECT_EQ (audio->count (instance.plugin, true), 0u);
    ASSERT_EQ (audio->count (instance.plugin, false), 1u);
    clap_audio_port_info port {};
    ASSERT_TRUE (audio->get (instance.plugin, 0, false, &port));
    EXPECT_STREQ (port.name, "Output");
    EXPECT_EQ (port.channel_count, 2u);
    EXPECT_STREQ (port.port_type, CLAP_PORT_STEREO);
    EXPECT_TRUE (port.flags & CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_EQ (port.in_place_pair, CLAP_INVALID_ID);

    auto* latency = instance.extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
    ASSERT_NE (latency, nullptr);
    EXPECT_EQ (latency->get (instance.plugin), 0u);
}

TEST_F (ClapPlugin, ListsParametersWithUniqueIdsValuesAndTexts)
{
    auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    ASSERT_NE (params, nullptr);

    const auto count = params->count (instance.plugin);
    EXPECT_EQ (count, 82u);
    std::set<clap_id> ids;
    std::set<std::string> names;
    for (uint32_t i = 0; i < count; ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (params->get_info (instance.plugin, i, &info));
        // set::insert reports false in its second member when the id was already seen, which flags
        // a duplicate at index i.
        EXPECT_TRUE (ids.insert (info.id).second) << "duplicate id at " << i;
        EXPECT_NE (info.id, CLAP_INVALID_ID);
        EXPECT_GT (std::strlen (info.name), 0u);
        names.insert (info.name);
        EXPECT_LE (info.min_value, info.default_value);
        EXPECT_LE (info.default_value, info.max_value);

        // The sentinel lies far outside any range, so a get_value that reports success without
        // writing fails the range checks that follow.
        double value = -1.0e9;
        ASSERT_TRUE (params->get_value (instance.plugin, info.id, &value));
        EXPECT_GE (value, info.min_value);
        EXPECT_LE (value, info.max_value);

        char text[256] {};
        EXPECT_TRUE (params->value_to_text (instance.plugin, info.id, value, text, sizeof (text)));
        double back = -1.0e9;
        // Only that text parses back is checked, not that it yields the same value.
        EXPECT_TRUE (params->text_to_value (instance.plugin, info.id, text, &back));
    }
    // A repeated name shrinks the set below count.
    EXPECT_EQ (names.size(), (size_t) count); // hosts list them by name
    // Index count is one past the last parameter.
    EXPECT_FALSE (params->get_info (instance.plugin, count, nullptr));
    double unused = 0;
    EXPECT_FALSE (params->get_value (instance.plugin, CLAP_INVALID_ID, &unused));
}

TEST_F (ClapPlugin, RegistersJuceEventLoopWithHostForReadingOnly)
{
    // Opening the instance already registered timers and read-only descriptors through the host's
    // timer and fd support.
    EXPECT_FALSE (host.timers.empty());
    ASSERT_FALSE (host.fds.empty()); // at least JUCE's message queue
    for (auto [fd, flags] : host.fds)
        EXPECT_EQ (flags, (clap_posix_fd_flags_t) CLAP_POSIX_FD_READ) << "fd " << fd;
    // Pumping runs the plug-in's event loop through those registrations before teardown.
    pumpMainThread (instance, 100);

    // Destroying the instance must take back every timer and descriptor it registered.
    instance.destroy();
    EXPECT_TRUE (host.timers.empty());
    EXPECT_TRUE (host.fds.empty());
}

TEST (ClapModule, TheUserGuideLiesBesideTheModule)
{
    // The guide folder is a sibling of the module file, found from the module path the build
    // defines.
    const auto guide = std::filesystem::path (CORVALIN_CLAP_PATH).parent_path() / "CorvalinUserGuide";
    EXPECT_TRUE (std::filesystem::is_regular_file (guide / "UserGuide.html")) << guide;
    EXPECT_TRUE (std::filesystem::is_regular_file (guide / "editor.png")) << guide;
}
