// What a host reaches through the built plug-in beyond plain playback: notes that set the tonic,
// the host sizing the embedded editor, and a reset in the middle of playback.
#include <gtest/gtest.h>

#include "ClapPluginTest.h"
#include "ClapSavedState.h"

#include "BareHostWindow.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace
{
using ClapReach = ClapPluginTest;

std::optional<int> storedTonic (const ClapInstance& instance)
{
    const auto text = storedAttribute (instance, "SharedState", "tonic");
    if (! text)
        return std::nullopt;
    return std::stoi (*text);
}
} // namespace

// "MIDI to Tonic" on: a note-on on the first channel, as a CLAP note or as MIDI, sets the stored
// tonic to its pitch class; the last one of a block wins. Each case follows a note that sets the
// tonic to 2 in the same block, so a note that must not count leaves 2 behind.
TEST_F (ClapReach, NotesOnTheFirstChannelSetTheStoredTonicWhenMidiToTonicIsOn)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));

    struct Case
    {
        const char* name;
        bool midi;        // MIDI dialect rather than a CLAP note event
        uint16_t type;    // CLAP note type, or MIDI status
        int16_t channel;
        int16_t key;
        double velocity;  // 0..1 for CLAP, a MIDI byte for MIDI
        int expectedTonic;
    };
    const std::vector<Case> cases {
        { "CLAP note-on", false, CLAP_EVENT_NOTE_ON, 0, 67, 0.8, 7 },
        { "CLAP note-on of a high key", false, CLAP_EVENT_NOTE_ON, 0, 119, 0.8, 11 },
        { "CLAP note-on without velocity", false, CLAP_EVENT_NOTE_ON, 0, 64, 0.0, 4 },
        { "CLAP note-on on the second channel", false, CLAP_EVENT_NOTE_ON, 1, 67, 0.8, 2 },
        { "CLAP note-off", false, CLAP_EVENT_NOTE_OFF, 0, 67, 0.8, 2 },
        { "CLAP note-on for any key", false, CLAP_EVENT_NOTE_ON, 0, -1, 0.8, 2 },
        { "MIDI note-on", true, 0x90, 0, 69, 100, 9 },
        { "MIDI note-on with velocity 0", true, 0x90, 0, 69, 0, 2 },
        { "MIDI note-on on channel 2", true, 0x91, 1, 69, 100, 2 },
        { "MIDI note-off", true, 0x80, 0, 69, 100, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Its own musical state, so other instances in this process cannot move the tonic.
        ASSERT_TRUE (loadChanged (instance, { { "GlobalState", "instanceSyncEnabled", "0" },
                                              { "Parameters", "midiInputSetsTonic", "1" },
                                              { "SharedState", "tonic", "0" } }));
        ASSERT_EQ (storedTonic (instance), 0);

        InputEvents in;
        in.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 0, 62, 0.8));
        if (c.midi)
            in.add (makeMidi (10, (unsigned char) c.type, (unsigned char) c.key, (unsigned char) c.velocity));
        else
            in.add (makeNote (c.type, 10, c.channel, c.key, c.velocity));
        processOnce (instance.plugin, in);

        EXPECT_TRUE (pumpUntil (instance, [&] { return storedTonic (instance) != 0; }));
        EXPECT_EQ (storedTonic (instance), c.expectedTonic);
    }
}

// With the option off the host's notes leave the tonic alone.
TEST_F (ClapReach, NotesLeaveTheStoredTonicAloneWhenMidiToTonicIsOff)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));
    ASSERT_TRUE (loadChanged (instance, { { "GlobalState", "instanceSyncEnabled", "0" },
                                          { "Parameters", "midiInputSetsTonic", "0" },
                                          { "SharedState", "tonic", "5" } }));
    InputEvents in;
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 0, 62, 0.8));
    in.add (makeMidi (1, 0x90, 67, 100));
    processOnce (instance.plugin, in);

    // Nothing to wait for: give the processor's 30 ms hand-over many turns.
    EXPECT_FALSE (pumpUntil (instance, [&] { return storedTonic (instance) != 5; }, 400));
    EXPECT_EQ (storedTonic (instance), 5);
}

namespace
{
// The host's own window on the test display (see ClapHostGuiTests.cpp).
struct HostWindow : BareHostWindow
{
    HostWindow() : BareHostWindow (1800, 1050) {}

    // The size of the plug-in's window inside ours, as the X server has it.
    std::optional<std::pair<uint32_t, uint32_t>> childSize() const
    {
        const auto children = childWindows();
        if (children.empty())
            return std::nullopt;
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        if (XGetGeometry (display, children.back(), &root, &x, &y, &w, &h, &border, &depth) == 0)
            return std::nullopt;
        return std::make_pair ((uint32_t) w, (uint32_t) h);
    }

};

struct OpenGui
{
    OpenGui (ClapInstance& i, const HostWindow& hostWindow) : instance (i)
    {
        gui = instance.extension<clap_plugin_gui> (CLAP_EXT_GUI);
        if (gui == nullptr || ! gui->create (instance.plugin, CLAP_WINDOW_API_X11, false))
            return;
        clap_window window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = hostWindow.window;
        open = gui->set_parent (instance.plugin, &window) && gui->show (instance.plugin);
        pumpMainThread (instance, 300);
    }

    ~OpenGui()
    {
        if (gui != nullptr)
            gui->destroy (instance.plugin);
        pumpMainThread (instance, 50);
    }

    std::pair<uint32_t, uint32_t> size() const
    {
        uint32_t w = 0, h = 0;
        EXPECT_TRUE (gui->get_size (instance.plugin, &w, &h));
        return { w, h };
    }

    ClapInstance& instance;
    const clap_plugin_gui* gui = nullptr;
    bool open = false;
};

constexpr double editorRatio = 800.0 / 640.0;

// Width and height keep the editor's shape to within a pixel's rounding.
bool keepsShape (uint32_t w, uint32_t h)
{
    return std::abs ((double) w - (double) h * editorRatio) <= editorRatio;
}
} // namespace

// A host offering an area gets back the closest size that fits in it (or the smallest the editor
// takes), the editor takes that size when told, get_size and the X window report it, the scale
// is stored, and none of it is echoed back as a resize request.
TEST_F (ClapReach, HostSizesTheEditorWithinWhatItOffers)
{
    HostWindow hostWindow;
    ASSERT_NE (hostWindow.display, nullptr) << "needs an X display (run under xvfb-run)";
    OpenGui editor (instance, hostWindow);
    ASSERT_TRUE (editor.open);
    ASSERT_TRUE (editor.gui->can_resize (instance.plugin));

    clap_gui_resize_hints hints {};
    ASSERT_TRUE (editor.gui->get_resize_hints (instance.plugin, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally && hints.can_resize_vertically && hints.preserve_aspect_ratio);
    EXPECT_NEAR ((double) hints.aspect_ratio_width / hints.aspect_ratio_height, editorRatio, 0.001);

    struct Offer
    {
        uint32_t w, h;
        bool fits; // false: smaller than the editor's smallest or larger than its largest
    };
    const std::vector<Offer> offers {
        { 1000, 800, true },   // its own shape
        { 1000, 1000, true },  // too tall: the width decides
        { 1000, 700, true },   // too wide: the height decides
        { 1201, 947, true },   // a shape off by a few pixels
        { 640, 1200, true },
        { 300, 200, false },   // below the smallest: the smallest
        { 0, 0, false },
        { 4000, 3000, false }, // above the largest: the largest
        { 0xffffffffu, 0xffffffffu, false },
    };

    for (const auto& offer : offers)
    {
        SCOPED_TRACE (std::to_string (offer.w) + " x " + std::to_string (offer.h));
        uint32_t w = offer.w, h = offer.h;
        ASSERT_TRUE (editor.gui->adjust_size (instance.plugin, &w, &h));
        EXPECT_TRUE (keepsShape (w, h)) << w << " x " << h;
        if (offer.fits)
        {
            EXPECT_LE (w, offer.w);
            EXPECT_LE (h, offer.h);
            EXPECT_TRUE (w >= offer.w - 1 || h >= offer.h - 1) << "not the closest: " << w << " x " << h;
        }
        EXPECT_GE (w, 400u);
        EXPECT_LE (w, 1600u);

        uint32_t again = w, againH = h;
        ASSERT_TRUE (editor.gui->adjust_size (instance.plugin, &again, &againH));
        EXPECT_EQ (std::make_pair (again, againH), std::make_pair (w, h)) << "an adjusted size adjusts to itself";

        EXPECT_TRUE (editor.gui->set_size (instance.plugin, w, h));
        pumpMainThread (instance, 30);
        EXPECT_EQ (editor.size(), std::make_pair (w, h));
        EXPECT_TRUE (pumpUntil (instance, [&] { return hostWindow.childSize() == std::make_pair (w, h); }))
            << "X window " << (hostWindow.childSize() ? hostWindow.childSize()->first : 0u);
        const auto scale = storedAttribute (instance, "Parameters", "pluginScaleFactor");
        ASSERT_TRUE (scale.has_value());
        EXPECT_NEAR (std::stod (*scale), w / 800.0, 1.0e-4);
    }
    EXPECT_TRUE (host.resizeRequests.empty()) << "the host's own sizes are not asked back";
}

// A host that sets a size without asking adjust_size first gets the editor at the closest size
// that fits, never one out of shape or spilling over the area; set_size says so.
TEST_F (ClapReach, SetSizeOutOfShapeTakesTheClosestSizeThatFits)
{
    HostWindow hostWindow;
    ASSERT_NE (hostWindow.display, nullptr) << "needs an X display (run under xvfb-run)";
    OpenGui editor (instance, hostWindow);
    ASSERT_TRUE (editor.open);

    for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>> { { 1000, 1000 }, { 1000, 600 }, { 100, 100 } })
    {
        SCOPED_TRACE (std::to_string (w) + " x " + std::to_string (h));
        uint32_t adjustedW = w, adjustedH = h;
        ASSERT_TRUE (editor.gui->adjust_size (instance.plugin, &adjustedW, &adjustedH));
        EXPECT_FALSE (editor.gui->set_size (instance.plugin, w, h)) << "not the size asked for";
        pumpMainThread (instance, 30);
        EXPECT_EQ (editor.size(), std::make_pair (adjustedW, adjustedH));
    }
    EXPECT_TRUE (host.resizeRequests.empty());
}

namespace
{
struct NoteBalance
{
    std::map<std::pair<int, int>, int> sounding;
    int noteOns = 0;

    void add (const OutputEvents::Event& event)
    {
        const auto& header = event.header();
        if (header.type != CLAP_EVENT_NOTE_ON && header.type != CLAP_EVENT_NOTE_OFF)
            return;
        const auto& note = event.as<clap_event_note>();
        auto& count = sounding[{ note.channel, note.key }];
        if (header.type == CLAP_EVENT_NOTE_ON)
        {
            ++count;
            ++noteOns;
        }
        else
            count = std::max (0, count - 1);
    }

    std::set<std::pair<int, int>> open() const
    {
        std::set<std::pair<int, int>> notes;
        for (auto& [note, count] : sounding)
            if (count > 0)
                notes.insert (note);
        return notes;
    }
};
} // namespace

// A reset while notes sound ends them at once (the host's synth is reset with us), and playback
// goes on: new notes come, and all of them end when the host stops.
TEST_F (ClapReach, ResetDuringPlaybackEndsTheSoundingNotesAndPlaybackGoesOn)
{
    ASSERT_TRUE (instance.activate (48000.0, 512));
    ASSERT_TRUE (loadChanged (instance, { { "GlobalState", "instanceSyncEnabled", "0" },
                                          { "SharedState", "dawSync", "1" },
                                          { "SharedState", "tuningEnabled", "0" } }));

    TransportRun run;
    NoteBalance balance;
    int64_t position = 0;
    const auto play = [&] (double seconds) {
        const auto events = run.run (*instance.plugin, seconds, position);
        position += (int64_t) std::ceil (seconds * run.sampleRate / run.blockSize) * run.blockSize;
        for (auto& e : events)
            balance.add (e.event);
        return events;
    };

    // Play until a note is held across a block boundary, then reset there.
    play (1.0);
    for (int block = 0; block < 400 && balance.open().empty(); ++block)
        play (run.blockSize / run.sampleRate);
    const auto heldAtReset = balance.open();
    ASSERT_FALSE (heldAtReset.empty()) << "no note sounding to reset";
    const auto noteOnsBeforeReset = balance.noteOns;

    instance.plugin->reset (instance.plugin);

    const auto firstBlock = play (run.blockSize / run.sampleRate);
    std::set<std::pair<int, int>> endedAtOnce;
    for (auto& e : firstBlock)
        if (e.event.header().type == CLAP_EVENT_NOTE_OFF && e.sample == position - (int64_t) run.blockSize)
            endedAtOnce.insert ({ e.event.as<clap_event_note>().channel, e.event.as<clap_event_note>().key });
    EXPECT_EQ (endedAtOnce, heldAtReset) << "the notes held at the reset end on the next block's first sample";

    play (4.0);
    EXPECT_GT (balance.noteOns, noteOnsBeforeReset + 2) << "playback goes on after a reset";

    run.playing = false;
    play (0.5);
    EXPECT_TRUE (balance.open().empty()) << "every note ends when the host stops";
}
