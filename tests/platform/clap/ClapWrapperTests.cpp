/*
 * Drives the CLAP wrapper through its C function table, as a host would, around a test processor
 * whose counters and fields the tests read back. WrappedTestProcessor creates the instance and
 * runs init. It can activate with blocks of at most 256 frames and feeds process calls with
 * buffers preset to 0.25. Each test then checks what the processor saw and which events reached
 * the output queue, in order. Work the wrapper hands to the main thread shows up only after a test
 * pumps it with pumpMainThreadOf. The GUI test calls prepareBareX11Display before any JUCE window
 * exists.
 */
#include <gtest/gtest.h>

#include "../../host/clap/ClapTestHost.h"
#include "ClapWrapperTestProcessor.h"
#include "ClapX11TestSupport.h"
#include "platform/clap/ClapPluginFactory.h"
#include "platform/clap/ClapPluginInstance.h"

namespace
{
// One wrapper instance around a test processor, created and destroyed through the CLAP table.
struct WrappedTestProcessor
{
    // direct picks the processor's path: true gives the direct call counted in directCalls, false
    // gives processBlock counted in blockCalls.
    explicit WrappedTestProcessor (bool direct = true)
    {
        // The factory stores the processor it makes in processor so tests can read its counters;
        // it captures this, so the object must stay in place while the instance lives. Nothing
        // here deletes instance; the destructor ends it through destroy.
        auto* instance = new ClapPluginInstance (ClapPluginFactory::descriptor, *host.get(), [this, direct] {
            processor = new ClapWrapperTestProcessor (direct);
            return processor;
        });
        plugin = instance->plugin();
        // The result of init is kept rather than asserted so a test can check it; the other
        // members assume it succeeded.
        initialised = plugin->init (plugin);
    }

    ~WrappedTestProcessor()
    {
        // Deactivation happens only after a successful activate; destroy follows in every case.
        if (active)
            plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    template <typename Extension>
    const Extension* extension (const char* id) const { return static_cast<const Extension*> (plugin->get_extension (plugin, id)); }

    void activate()
    {
        // This asks for 48 kHz with blocks of 1 to 256 frames, which matches the 256-sample
        // channel buffers. start_processing runs only if activate succeeded, and active is true
        // only when both did.
        active = plugin->activate (plugin, 48000.0, 1, 256) && plugin->start_processing (plugin);
        ASSERT_TRUE (active);
    }

    clap_process_status process (uint32_t frames, const InputEvents& in, OutputEvents& out)
    {
        // Both channels are refilled on each call, so a zero afterwards shows the wrapper cleared
        // the output rather than leaving old samples.
        std::fill (left.begin(), left.end(), 0.25f);
        std::fill (right.begin(), right.end(), 0.25f);
        float* channels[2] { left.data(), right.data() };
        // The buffer has two 32-bit channels, no 64-bit data, zero latency and an empty constant
        // mask.
        clap_audio_buffer output { channels, nullptr, 2, 0, 0 };
        const auto p = makeProcessCall (frames, output, in.get(), out.get());
        return plugin->process (plugin, &p);
    }

    ClapHost host;
    ClapWrapperTestProcessor* processor = nullptr;
    const clap_plugin* plugin = nullptr;
    bool initialised = false, active = false;
    std::vector<float> left = std::vector<float> (256), right = std::vector<float> (256);
};

// Returns the event types in the order they reached the queue, so a whole call's output can be
// compared at once.
std::vector<uint16_t> typesOf (const OutputEvents& out)
{
    std::vector<uint16_t> types;
    for (auto& e : out.events)
        types.push_back (e.header().type);
    return types;
}
} // namespace

// The default processor takes the direct path: one process call gives one direct call and no
// processBlock. Its scratch space is sized to the 256 frames announced at activation, not to the
// 128 of this call. Each call emits a note-on and then a note-off.
TEST (ClapWrapper, DirectProcessGetsEveryCallWithScratchSizedAtActivation)
{
    WrappedTestProcessor wrapped;
    ASSERT_TRUE (wrapped.initialised);
    wrapped.activate();

    InputEvents in;
    OutputEvents out;
    EXPECT_EQ (wrapped.process (128, in, out), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (wrapped.processor->directCalls, 1);
    EXPECT_EQ (wrapped.processor->blockCalls, 0);
    EXPECT_EQ (wrapped.processor->scratchFrames, 256);
    EXPECT_EQ (typesOf (out), (std::vector<uint16_t> { CLAP_EVENT_NOTE_ON, CLAP_EVENT_NOTE_OFF }));

    // More frames than the host announced at activation is a host error, not a reason to allocate.
    EXPECT_EQ (wrapped.process (257, in, out), CLAP_PROCESS_ERROR);
}

TEST (ClapWrapper, RefusedNoteOffIsSentAgainInTheNextCall)
{
    WrappedTestProcessor wrapped;
    wrapped.activate();
    InputEvents in;
    OutputEvents out;
    // The queue refuses note-offs, so only the note-on lands in the first call.
    out.accept = [] (const clap_event_header& e) { return e.type != CLAP_EVENT_NOTE_OFF; };
    wrapped.process (64, in, out);
    EXPECT_EQ (typesOf (out), (std::vector<uint16_t> { CLAP_EVENT_NOTE_ON }));

    // In the next call, the held note-off goes out first at time 0, before that call's own note-on
    // and note-off. The last event sits at 63, the final frame of a 64-frame block.
    out.events.clear();
    out.accept = nullptr;
    wrapped.process (64, in, out);
    ASSERT_EQ (typesOf (out), (std::vector<uint16_t> { CLAP_EVENT_NOTE_OFF, CLAP_EVENT_NOTE_ON, CLAP_EVENT_NOTE_OFF }));
    EXPECT_EQ (out.events[0].header().time, 0u);
    EXPECT_EQ (out.events[2].header().time, 63u);
}

TEST (ClapWrapper, RefusedEventsAreLoggedOnceOnTheMainThreadItAsksFor)
{
    WrappedTestProcessor wrapped;
    wrapped.activate();
    pumpMainThreadOf (wrapped.plugin, wrapped.host, 50); // whatever activation asked for
    wrapped.host.logMessages.clear();

    // Two calls whose note-ons the host refuses: one report of both, asked for by the audio
    // thread (the wrapper has nothing else for the main thread here).
    InputEvents in;
    OutputEvents out;
    out.accept = [] (const clap_event_header& e) { return e.type != CLAP_EVENT_NOTE_ON; };
    // Counting starts here, so only requests made by the two calls below are compared.
    const auto asked = wrapped.host.callbackRequests.load();
    wrapped.process (64, in, out);
    wrapped.process (64, in, out);
    EXPECT_EQ (typesOf (out), (std::vector<uint16_t> { CLAP_EVENT_NOTE_OFF, CLAP_EVENT_NOTE_OFF }));
    EXPECT_EQ (wrapped.host.callbackRequests.load(), asked + 1) << "one request per report, not per event";
    pumpMainThreadOf (wrapped.plugin, wrapped.host, 50);
    // The two refusals come out as one message with the summed count of 2.
    EXPECT_EQ (wrapped.host.logMessages, (std::vector<std::string> { "the host refused 2 output events" }));

    // Reported: a later refusal is a new report; accepted calls report nothing.
    out.accept = nullptr;
    wrapped.process (64, in, out);
    pumpMainThreadOf (wrapped.plugin, wrapped.host, 50);
    EXPECT_EQ (wrapped.host.logMessages.size(), 1u);
    out.accept = [] (const clap_event_header& e) { return e.type != CLAP_EVENT_NOTE_ON; };
    // One refused note-on here makes a fresh report with a count of 1, added after the first.
    wrapped.process (64, in, out);
    pumpMainThreadOf (wrapped.plugin, wrapped.host, 50);
    EXPECT_EQ (wrapped.host.logMessages,
               (std::vector<std::string> { "the host refused 2 output events", "the host refused 1 output events" }));
}

TEST (ClapWrapper, SuspendedProcessorIsNotCalledAndOutputIsSilent)
{
    WrappedTestProcessor wrapped;
    wrapped.activate();
    wrapped.processor->suspendProcessing (true);
    InputEvents in;
    OutputEvents out;
    // While suspended, the wrapper still returns CONTINUE but skips the processor: no events come
    // out, and both channels are overwritten with zeros where they held 0.25.
    EXPECT_EQ (wrapped.process (64, in, out), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (wrapped.processor->directCalls, 0);
    EXPECT_TRUE (out.events.empty());
    EXPECT_EQ (wrapped.left[0], 0.0f);
    EXPECT_EQ (wrapped.right[63], 0.0f);

    // Lifting the suspension brings the direct call back on the next block.
    wrapped.processor->suspendProcessing (false);
    wrapped.process (64, in, out);
    EXPECT_EQ (wrapped.processor->directCalls, 1);
}

TEST (ClapWrapper, PlainProcessorGetsProcessBlockAndNotesBothWays)
{
    WrappedTestProcessor wrapped (false);
    wrapped.activate();
    InputEvents in;
    // A CLAP note-on at time 3 and a MIDI note-off at time 9 both reach processBlock; status 0x81
    // is a MIDI note-off on channel index 1. The output shows key 62, channel 1 and time 9 carried
    // through.
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 3, 0, 62, 0.5));
    in.add (makeMidi (9, 0x81, 62, 0)); // the MIDI dialect is accepted too
    OutputEvents out;
    wrapped.process (64, in, out);
    EXPECT_EQ (wrapped.processor->blockCalls, 1);
    ASSERT_EQ (typesOf (out), (std::vector<uint16_t> { CLAP_EVENT_NOTE_ON, CLAP_EVENT_NOTE_OFF }));
    EXPECT_EQ (out.events[0].as<clap_event_note>().key, 62);
    EXPECT_EQ (out.events[1].as<clap_event_note>().channel, 1);
    EXPECT_EQ (out.events[1].header().time, 9u);

    auto* ports = wrapped.extension<clap_plugin_note_ports> (CLAP_EXT_NOTE_PORTS);
    clap_note_port_info info {};
    // Port 0, as an input, must advertise both the CLAP and the MIDI dialect.
    ASSERT_TRUE (ports->get (wrapped.plugin, 0, true, &info));
    EXPECT_EQ (info.supported_dialects, (uint32_t) (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI));
}

TEST (ClapWrapper, ParameterChangesTravelBothWaysWithoutEcho)
{
    WrappedTestProcessor wrapped;
    wrapped.activate();
    auto* params = wrapped.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    ASSERT_EQ (params->count (wrapped.plugin), 1u);
    clap_param_info info {};
    ASSERT_TRUE (params->get_info (wrapped.plugin, 0, &info));
    EXPECT_EQ (info.min_value, -10.0);
    EXPECT_EQ (info.max_value, 10.0);
    // The CLAP id must equal ClapParams::idFor applied to the parameter's name.
    EXPECT_EQ (info.id, ClapParams::idFor ("level"));

    // The host moves it: the processor follows, nothing comes back.
    clap_event_param_value change {};
    // The header fields are the size, time 0 in the block, the core event space, the type and no
    // flags.
    change.header = { sizeof (change), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    change.param_id = info.id;
    change.value = 5.0;
    InputEvents in;
    in.add (change);
    OutputEvents out;
    wrapped.process (32, in, out);
    EXPECT_NEAR (wrapped.processor->level->get(), 5.0f, 1e-5);
    // Only the processor's own notes come out: the host's change is not sent back as a parameter
    // event.
    EXPECT_EQ (typesOf (out), (std::vector<uint16_t> { CLAP_EVENT_NOTE_ON, CLAP_EVENT_NOTE_OFF }));

    // The editor moves it: begin, value and end reach the host through flush.
    wrapped.processor->level->beginChangeGesture();
    *wrapped.processor->level = -2.5f;
    wrapped.processor->level->endChangeGesture();
    // The editor's gesture makes the wrapper ask the host for a flush. The flush then carries
    // begin, value and end in that order.
    EXPECT_GE (wrapped.host.flushRequests, 1);
    OutputEvents flushed;
    params->flush (wrapped.plugin, InputEvents().get(), flushed.get());
    ASSERT_EQ (typesOf (flushed), (std::vector<uint16_t> { CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                                           CLAP_EVENT_PARAM_GESTURE_END }));
    EXPECT_NEAR (flushed.events[1].as<clap_event_param_value>().value, -2.5, 1e-5);

    char text[64] {};
    // The round trip is checked to within 0.01, not exactly, since the value passes through text.
    ASSERT_TRUE (params->value_to_text (wrapped.plugin, info.id, 1.5, text, sizeof (text)));
    double back = 0;
    ASSERT_TRUE (params->text_to_value (wrapped.plugin, info.id, text, &back));
    EXPECT_NEAR (back, 1.5, 0.01);
}

TEST (ClapWrapper, PluginChangesWaitForAHostThatCannotTakeThem)
{
    WrappedTestProcessor wrapped;
    wrapped.activate();
    auto* params = wrapped.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    const auto valuesIn = [] (const OutputEvents& out)
    {
        std::vector<double> values;
        for (auto& e : out.events)
            if (e.header().type == CLAP_EVENT_PARAM_VALUE)
                values.push_back (e.as<clap_event_param_value>().value);
        return values;
    };

    // Nothing pending: a flush sends nothing.
    OutputEvents idle;
    // With no parameter change pending, a flush leaves the output queue empty.
    params->flush (wrapped.plugin, InputEvents().get(), idle.get());
    EXPECT_TRUE (idle.events.empty());

    // A flush without an output queue, then one whose queue refuses values: the change waits.
    *wrapped.processor->level = 3.0f;
    // With no output queue, the flush cannot deliver, and the refusing queue below drops the
    // value, so the 3.0 stays pending.
    params->flush (wrapped.plugin, InputEvents().get(), nullptr);
    OutputEvents refusing;
    refusing.accept = [] (const clap_event_header& h) { return h.type != CLAP_EVENT_PARAM_VALUE; };
    params->flush (wrapped.plugin, InputEvents().get(), refusing.get());
    EXPECT_TRUE (valuesIn (refusing).empty());

    // The next process call delivers it once, and the one after has nothing more.
    OutputEvents first, second;
    // Pending changes also leave through process: the first call delivers 3.0 once, and the second
    // finds nothing more.
    wrapped.process (32, InputEvents(), first);
    wrapped.process (32, InputEvents(), second);
    ASSERT_EQ (valuesIn (first).size(), 1u);
    EXPECT_NEAR (valuesIn (first)[0], 3.0, 1e-5);
    EXPECT_TRUE (valuesIn (second).empty());
}

TEST (ClapWrapper, StateRoundTripsOneByteAtATimeAndBrokenStatesKeepTheOldOne)
{
    WrappedTestProcessor wrapped;
    auto* state = wrapped.extension<clap_plugin_state> (CLAP_EXT_STATE);
    wrapped.processor->stateText = "saved";
    // The stream takes one byte per write, so more than 8 write calls shows that save keeps
    // writing until all of it is out.
    MemoryOStream saved (1);
    ASSERT_TRUE (state->save (wrapped.plugin, &saved.stream));
    EXPECT_GT (saved.calls, 8);

    wrapped.processor->stateText = "changed";
    // Cuts at 0 bytes, 7 bytes and one byte short of the end must all fail without reaching the
    // processor: stateLoads stays 0 and stateText keeps "changed". The cast to long is for the
    // iterator arithmetic.
    for (size_t cut : { size_t (0), size_t (7), saved.data.size() - 1 })
    {
        MemoryIStream truncated ({ saved.data.begin(), saved.data.begin() + (long) cut }, 1);
        EXPECT_FALSE (state->load (wrapped.plugin, &truncated.stream)) << cut;
    }
    EXPECT_EQ (wrapped.processor->stateLoads, 0);
    EXPECT_EQ (wrapped.processor->stateText, "changed");

    // The whole saved data, also read one byte per call, restores "saved".
    MemoryIStream whole (saved.data, 1);
    ASSERT_TRUE (state->load (wrapped.plugin, &whole.stream));
    EXPECT_EQ (wrapped.processor->stateText, "saved");
}

TEST (ClapWrapper, EditorEmbedsInAnX11WindowAndFollowsTheHost)
{
    // This must run before the wrapper opens any JUCE window. The size and resize checks hold even
    // without a display; only the embedding half needs one.
    const auto haveDisplay = prepareBareX11Display();
    WrappedTestProcessor wrapped;
    auto* gui = wrapped.extension<clap_plugin_gui> (CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    // Only the X11 window API is accepted.
    ASSERT_FALSE (gui->create (wrapped.plugin, CLAP_WINDOW_API_WAYLAND, false));
    ASSERT_TRUE (gui->create (wrapped.plugin, CLAP_WINDOW_API_X11, false));

    uint32_t w = 0, h = 0;
    ASSERT_TRUE (gui->get_size (wrapped.plugin, &w, &h));
    EXPECT_EQ (w, 400u);
    EXPECT_EQ (h, 320u);
    EXPECT_TRUE (gui->can_resize (wrapped.plugin));
    clap_gui_resize_hints hints {};
    ASSERT_TRUE (gui->get_resize_hints (wrapped.plugin, &hints));
    // The aspect ratio is kept: the 400 by 320 editor has a ratio of 0.8, as do 800 by 640 and 500
    // by 400 below.
    EXPECT_TRUE (hints.preserve_aspect_ratio);

    if (haveDisplay)
    {
        juce::Component hostWindow;
        hostWindow.setBounds (0, 0, 900, 700);
        hostWindow.addToDesktop (0);
        // The host window's X handle is the parent the editor embeds into.
        const clap_window window { CLAP_WINDOW_API_X11, { reinterpret_cast<void*> (hostWindow.getWindowHandle()) } };
        ASSERT_TRUE (gui->set_parent (wrapped.plugin, &window));
        EXPECT_TRUE (gui->show (wrapped.plugin));
        // Embedding and showing finish on the main thread, so it is pumped before checking that
        // the editor is on the desktop.
        pumpMainThreadOf (wrapped.plugin, wrapped.host, 300);
        EXPECT_TRUE (wrapped.processor->getActiveEditor()->isOnDesktop());

        ASSERT_TRUE (gui->set_size (wrapped.plugin, 800, 640));
        pumpMainThreadOf (wrapped.plugin, wrapped.host, 100);
        ASSERT_TRUE (gui->get_size (wrapped.plugin, &w, &h));
        EXPECT_EQ (w, 800u);
        EXPECT_TRUE (wrapped.host.resizeRequests.empty()); // the host's own resize is not echoed

        // A size change from the editor's side becomes exactly one resize request to the host,
        // carrying the new size.
        wrapped.processor->getActiveEditor()->setSize (500, 400);
        ASSERT_EQ (wrapped.host.resizeRequests.size(), 1u);
        EXPECT_EQ (wrapped.host.resizeRequests[0], std::make_pair (500u, 400u));

        gui->destroy (wrapped.plugin);
        pumpMainThreadOf (wrapped.plugin, wrapped.host, 50);
    }
    else
    {
        gui->destroy (wrapped.plugin);
    }
    // After destroy, in either branch, the processor must have no active editor.
    EXPECT_EQ (wrapped.processor->getActiveEditor(), nullptr);
}
