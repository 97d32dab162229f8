// The CLAP wrapper around the real processor, in process: what a strict host checks of the
// parameters and the state extension, and instance creation from several threads.
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "platform/clap/ClapPluginFactory.h"
#include "platform/clap/ClapPluginInstance.h"
#include "processor/CorvalinAudioProcessor.h"

#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace
{
struct WrappedCorvalin
{
    // The plugin is created through ClapPluginInstance with a lambda that makes the processor;
    // init must succeed before the params and state extensions are fetched, and either pointer is
    // null if the plugin does not offer that extension.
    WrappedCorvalin()
    {
        // host is the first member, so it is built before this body runs and outlives the plugin,
        // which is destroyed in the destructor body.
        auto* instance = new ClapPluginInstance (ClapPluginFactory::descriptor, *host.get(),
                                                 [] { return new CorvalinAudioProcessor(); });
        plugin = instance->plugin();
        EXPECT_TRUE (plugin->init (plugin));
        params = static_cast<const clap_plugin_params*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
        state = static_cast<const clap_plugin_state*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    }
    // No delete appears here; the plugin's own destroy callback is the only release this code
    // makes.
    ~WrappedCorvalin() { plugin->destroy (plugin); }

    ClapHost host;
    const clap_plugin* plugin = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_state* state = nullptr;
};

// A value change as a host sends it outside processing.
void setFromHost (const WrappedCorvalin& wrapped, clap_id id, double value)
{
    // flush is the params extension's way to apply events outside processing; any events the
    // plugin emits in reply go to out and are dropped.
    InputEvents in;
    in.add (makeParamValueEvent (id, value));
    OutputEvents out;
    wrapped.params->flush (wrapped.plugin, in.get(), out.get());
}

// Builds a state blob like the one the plugin saves: a fixed 4-byte int, the text's UTF-8 length,
// the text, and a trailing zero byte. With little-endian writeInt that is 8 header bytes plus one
// terminator.
std::vector<unsigned char> framed (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return { (const unsigned char*) out.getData(), (const unsigned char*) out.getData() + out.getDataSize() };
}
} // namespace

// Every parameter with a finite number of steps is stepped; every value a host may send comes
// back as sent, through the value and through its text; text that is no value is refused.
TEST (ClapCorvalin, ParametersRoundTripTheirValuesAndTexts)
{
    WrappedCorvalin wrapped;
    ASSERT_NE (wrapped.params, nullptr);
    const auto* plugin = wrapped.plugin;
    const auto count = wrapped.params->count (plugin);
    // The wrapper exposes 82 parameters; the loop below assumes CLAP index i is processor
    // parameter i.
    ASSERT_EQ (count, 82u);
    auto& processor = ClapPluginInstance::from (plugin).getProcessor();

    int stepped = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (wrapped.params->get_info (plugin, i, &info));
        auto* parameter = processor.getParameters()[(int) i];
        SCOPED_TRACE (info.name);
        // A parameter counts as finite when it has fewer steps than JUCE's default step count,
        // which marks a continuous parameter.
        const bool finite = parameter->getNumSteps() < juce::AudioProcessor::getDefaultNumParameterSteps();
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, finite);
        stepped += finite ? 1 : 0;

        // The step is the range over one less than the number of steps; for example 0 to 4 with 5
        // steps gives 1, so fraction 0.37 gives 1.48, which rounds to 1. jmax keeps a one-step
        // parameter from dividing by zero.
        const auto step = finite ? (info.max_value - info.min_value) / juce::jmax (1, parameter->getNumSteps() - 1) : 0.0;
        for (const auto fraction : { 0.0, 0.37, 0.5, 1.0 })
        {
            auto value = info.min_value + fraction * (info.max_value - info.min_value);
            if (finite)
                value = info.min_value + std::round ((value - info.min_value) / step) * step;

            setFromHost (wrapped, info.id, value);
            double read = 0.0;
            ASSERT_TRUE (wrapped.params->get_value (plugin, info.id, &read));
            // Stepped values must come back exactly, within 1e-9; continuous ones within 0.1
            // percent of the range.
            EXPECT_NEAR (read, value, finite ? 1.0e-9 : 1.0e-3 * (info.max_value - info.min_value)) << value;

            char text[256] {};
            ASSERT_TRUE (wrapped.params->value_to_text (plugin, info.id, value, text, sizeof (text)));
            double back = 0.0;
            ASSERT_TRUE (wrapped.params->text_to_value (plugin, info.id, text, &back)) << text;
            // The text round trip allows 2 percent of the range for continuous values, since the
            // text may round them.
            EXPECT_NEAR (back, value, finite ? 1.0e-9 : 0.02 * (info.max_value - info.min_value)) << text;
        }

        double ignored = 0.0;
        // Empty text, blanks, words and a number with trailing letters must all be refused.
        for (const auto* junk : { "", "   ", "not a number", "12abc" })
            EXPECT_FALSE (wrapped.params->text_to_value (plugin, info.id, junk, &ignored)) << junk;
    }
    EXPECT_GE (stepped, 14);
}

// A state that restores nothing is reported as a failed load and changes nothing.
TEST (ClapCorvalin, StateLoadsThatRestoreNothingFail)
{
    WrappedCorvalin wrapped;
    MemoryOStream saved (4096);
    ASSERT_TRUE (wrapped.state->save (wrapped.plugin, &saved.stream));

    // Skips the 8 header bytes and the trailing zero, hence size minus 9.
    const auto text = juce::String::fromUTF8 ((const char*) saved.data.data() + 8, (int) saved.data.size() - 9);
    ASSERT_TRUE (text.contains ("id=\"corvalinDensity\""));

    const std::vector<std::pair<const char*, std::vector<unsigned char>>> refused {
        { "another plug-in's state", framed (R"(<?xml version="1.0" encoding="UTF-8"?> <PluginState a="1"/>)") },
        { "empty root", framed ("<GlobalState/>") },
        { "self-referencing entity", framed ("<!DOCTYPE GlobalState [<!ENTITY a \"&a;\">]><GlobalState tonic=\"&a;\"/>") },
        { "a '<' inside an attribute value", framed (text.replace ("id=\"corvalinDensity\"", "id=\"cor<valinDensity\"")) },
        { "the text without its last character", framed (text.dropLastCharacters (1)) },
    };
    for (const auto& [name, bytes] : refused)
    {
        MemoryIStream in (bytes, 3);
        EXPECT_FALSE (wrapped.state->load (wrapped.plugin, &in.stream)) << name;
    }

    MemoryOStream again (4096);
    ASSERT_TRUE (wrapped.state->save (wrapped.plugin, &again.stream));
    // After every refused load, saving gives the same bytes as before, so none of the refused
    // loads changed anything.
    EXPECT_EQ (again.data, saved.data);
    MemoryIStream whole (saved.data, 5);
    // The original blob still loads, so the refusals above come from their content and not from
    // the stream.
    EXPECT_TRUE (wrapped.state->load (wrapped.plugin, &whole.stream));
}

// The factory may be called from any thread; instances are made one at a time.
TEST (ClapCorvalin, FactoryCreatesOneInstanceAtATime)
{
    ClapHost host;
    const auto& factory = ClapPluginFactory::factory;
    auto create = [&] { return factory.create_plugin (&factory, host.get(), ClapPluginFactory::descriptor.id); };

    std::future<const clap_plugin*> waiting;
    {
        // While this lock is held, creation must wait: after 200 ms the future has still not
        // finished.
        const std::lock_guard<std::mutex> held (ClapPluginFactory::instanceLifetimeMutex());
        waiting = std::async (std::launch::async, create);
        EXPECT_EQ (waiting.wait_for (std::chrono::milliseconds (200)), std::future_status::timeout);
    }
    // Once the lock's scope ends, the waiting creation completes and must return an instance.
    const auto* first = waiting.get();
    ASSERT_NE (first, nullptr);

    std::vector<std::future<const clap_plugin*>> together;
    // Four creations at once must each succeed; the factory serialises them.
    for (int i = 0; i < 4; ++i)
        together.push_back (std::async (std::launch::async, create));
    for (auto& f : together)
    {
        const auto* plugin = f.get();
        ASSERT_NE (plugin, nullptr);
        plugin->destroy (plugin);
    }
    // The first instance is released last, after the four concurrent ones.
    first->destroy (first);
}
