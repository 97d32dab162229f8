// The built Corvalin.vst3 as a host meets it beyond processing: its editor through the wrapper's
// view, the host's scale factor, and an All Notes Off from the host while microtuned notes sound.
#include "GlobalStateEditor.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <map>

namespace
{
// The few Xlib calls that show what the plug-in put on the display, loaded as JUCE loads the
// library (the test does not link it). Errors for windows that are gone are ignored by the
// test's main.
class XWindows
{
public:
    XWindows()
    {
        library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return;
        openDisplay = reinterpret_cast<decltype (openDisplay)> (dlsym (library, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype (closeDisplay)> (dlsym (library, "XCloseDisplay"));
        queryTree = reinterpret_cast<decltype (queryTree)> (dlsym (library, "XQueryTree"));
        getGeometry = reinterpret_cast<decltype (getGeometry)> (dlsym (library, "XGetGeometry"));
        xFree = reinterpret_cast<decltype (xFree)> (dlsym (library, "XFree"));
        sync = reinterpret_cast<decltype (sync)> (dlsym (library, "XSync"));
        if (openDisplay != nullptr && closeDisplay != nullptr && queryTree != nullptr && getGeometry != nullptr
            && xFree != nullptr && sync != nullptr)
            display = openDisplay (nullptr);
    }

    ~XWindows()
    {
        if (display != nullptr)
            closeDisplay (display);
        if (library != nullptr)
            dlclose (library);
    }

    bool available() const { return display != nullptr; }

    std::vector<unsigned long> children (unsigned long window) const
    {
        unsigned long root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<unsigned long> result;
        if (queryTree (display, window, &root, &parent, &list, &count) != 0 && list != nullptr)
        {
            result.assign (list, list + count);
            xFree (list);
        }
        return result;
    }

    // Empty when the window does not exist.
    juce::Rectangle<int> size (unsigned long window) const
    {
        sync (display, 0);
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        if (getGeometry (display, window, &root, &x, &y, &w, &h, &border, &depth) == 0)
            return {};
        return { (int) w, (int) h };
    }

private:
    void* library = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*queryTree) (void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*) = nullptr;
    int (*getGeometry) (void*, unsigned long, unsigned long*, int*, int*, unsigned int*, unsigned int*, unsigned int*, unsigned int*) = nullptr;
    int (*xFree) (void*) = nullptr;
    int (*sync) (void*, int) = nullptr;
};

// A host's window around the plug-in's view, on the test's display.
struct HostWindow : juce::DocumentWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Host", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (10, 10);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

// The X window of the host's view that the plug-in's own window is embedded in.
unsigned long embeddingWindow (juce::AudioProcessorEditor& hostView)
{
    for (auto* child : hostView.getChildren())
        if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (child))
            return embed->getHostWindowID();
    return 0;
}

// The plug-in's editor window inside the host's view, or 0 while there is none.
unsigned long pluginWindow (const XWindows& x, juce::AudioProcessorEditor& hostView)
{
    const auto embedding = embeddingWindow (hostView);
    if (embedding == 0)
        return 0;
    const auto children = x.children (embedding);
    return children.size() == 1 ? children.front() : 0;
}

double storedEditorScale (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    double scale = -1.0;
    GlobalStateEditor::edit (state, [&] (juce::XmlElement& document) {
        if (auto* parameters = document.getChildByName ("Parameters"))
            scale = parameters->getDoubleAttribute ("pluginScaleFactor", 1.0);
    });
    return scale;
}
} // namespace

TEST (HostedVst3Editor, OpensInAHostWindowAndClosesCleanlyTwice)
{
    XWindows x;
    ASSERT_TRUE (x.available()) << "needs an X display (run under xvfb-run)";

    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 2; ++round) // a host may open the editor again after closing it
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> view (plugin->createEditorIfNeeded());
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (plugin->getActiveEditor(), view.get());
        EXPECT_EQ (view->getBounds().withZeroOrigin(), juce::Rectangle<int> (800, 640)) << "the editor's size at scale 1";

        unsigned long shown = 0;
        {
            HostWindow window (*view);
            ASSERT_TRUE (pumpUntil ([&] { return (shown = pluginWindow (x, *view)) != 0 && x.size (shown) == juce::Rectangle<int> (800, 640); }))
                << "the plug-in's window did not appear in the host's, at 800 x 640";
            EXPECT_EQ (window.getContentComponent()->getBounds().withZeroOrigin(), juce::Rectangle<int> (800, 640));
        }
        view.reset();

        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        EXPECT_TRUE (pumpUntil ([&] { return x.size (shown).isEmpty(); })) << "the plug-in's window outlived its editor";
    }

    // The instance still works without an editor.
    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
    EXPECT_EQ (storedEditorScale (*plugin), 1.0);
}

TEST (HostedVst3Editor, HostScaleFactorSizesTheEditorAndIsNotStoredAsTheMusiciansOwn)
{
    XWindows x;
    ASSERT_TRUE (x.available()) << "needs an X display (run under xvfb-run)";

    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    std::unique_ptr<juce::AudioProcessorEditor> view (plugin->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    {
        HostWindow window (*view);
        ASSERT_TRUE (pumpUntil ([&] { return pluginWindow (x, *view) != 0; }));

        for (const float scale : { 1.5f, 2.0f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            view->setScaleFactor (scale);
            const juce::Rectangle<int> expected (juce::roundToInt (800.0f * scale), juce::roundToInt (640.0f * scale));
            EXPECT_TRUE (pumpUntil ([&] {
                const auto shown = pluginWindow (x, *view);
                return view->getBounds().withZeroOrigin() == expected && shown != 0 && x.size (shown) == expected;
            })) << "host view " << view->getBounds().toString() << ", plug-in window "
                << x.size (pluginWindow (x, *view)).toString();
            EXPECT_EQ (storedEditorScale (*plugin), 1.0) << "the host's factor is not the musician's size";
        }
    }
    view.reset();

    // Opened again, the editor comes back at the musician's size.
    view.reset (plugin->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getBounds().withZeroOrigin(), juce::Rectangle<int> (800, 640));
    view.reset();
}

namespace
{
using PlayingHead = HostTransport;

// A synth on the far side of the plug-in's MIDI output: keeps each channel's bend and its
// sounding keys, ends a channel's notes on All Notes Off, and checks the pitch of every note
// it is asked to strike against the tuning the plug-in should be playing.
struct ListeningSynth
{
    std::array<double, 12> cents {}; // the tuning in force, or none while untuned
    bool tuned = false;
    double bendRange = 2.0;

    std::array<int, 16> bend {};
    std::map<std::pair<int, int>, int> sounding; // (channel, key) -> count
    std::vector<juce::String> faults;
    int notesStruck = 0, allNotesOffSeen = 0;

    ListeningSynth() { bend.fill (8192); }

    void hear (const juce::MidiBuffer& midi, juce::int64 blockStart)
    {
        for (const auto metadata : midi)
        {
            const auto m = metadata.getMessage();
            const auto channel = m.getChannel();
            const auto at = juce::String (blockStart + metadata.samplePosition);
            if (m.isPitchWheel())
            {
                bend[(size_t) channel - 1] = m.getPitchWheelValue();
            }
            else if (m.isControllerOfType (123))
            {
                ++allNotesOffSeen;
                for (auto it = sounding.begin(); it != sounding.end();)
                    it = it->first.first == channel ? sounding.erase (it) : std::next (it);
            }
            else if (m.isNoteOn())
            {
                ++notesStruck;
                ++sounding[{ channel, m.getNoteNumber() }];
                const auto pitch = m.getNoteNumber() + (bend[(size_t) channel - 1] - 8192) * bendRange / 8192.0;
                if (! onTheTuning (pitch))
                    faults.push_back ("note " + juce::String (m.getNoteNumber()) + " on channel " + juce::String (channel)
                                + " sounds at " + juce::String (pitch, 4) + " at sample " + at);
            }
            else if (m.isNoteOff())
            {
                const auto key = std::make_pair (channel, m.getNoteNumber());
                if (auto it = sounding.find (key); it != sounding.end() && --it->second == 0)
                    sounding.erase (it);
            }
        }
    }

    // A pitch of the tuning (tonic 0): some note n moved by its pitch class's deviation.
    bool onTheTuning (double pitch) const
    {
        for (int n = 0; n < 128; ++n)
        {
            const auto pc = n % 12;
            const auto target = n + (tuned ? (cents[(size_t) pc] - 100.0 * pc) / 100.0 : 0.0);
            if (std::abs (pitch - target) < 0.001)
                return true;
        }
        return false;
    }

    int soundingNotes() const
    {
        int total = 0;
        for (const auto& entry : sounding)
            total += entry.second;
        return total;
    }
};

juce::MemoryBlock withTuning (juce::AudioPluginInstance& plugin, const char* preset, bool enabled)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return GlobalStateEditor::edit (state, [&] (juce::XmlElement& document) {
        GlobalStateEditor::setSharedProperty (document, "tuningEnabled", enabled);
        GlobalStateEditor::setSharedProperty (document, "tuningPreset", preset);
        GlobalStateEditor::setSharedProperty (document, "tonic", 0);
    });
}
} // namespace

// With a microtuning on, the plug-in's loop notes and notes the host plays through it sound; the
// host ends them with All Notes Off (as hosts do on stop or panic), without note-offs. Afterwards
// every note still sounds on the tuning, the host's notes played again end on their own keys,
// and once the tuning is switched off and nothing sounds, no channel is left bent.
TEST (HostedVst3Editor, AllNotesOffFromTheHostUnderAMicrotuningLeavesNothingHangingOrMistuned)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    juce::String error;
    auto plugin = HostedPlugin::load (sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    const std::array<double, 12> harmonic { 0, 105, 203.9, 297.5, 386.3, 470.8, 551.3, 702, 772.6, 840.5, 968.8, 1088.3 };
    const auto tuned = withTuning (*plugin, "Harmonic", true);
    ASSERT_FALSE (tuned.isEmpty());
    plugin->setStateInformation (tuned.getData(), (int) tuned.getSize());

    PlayingHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (sampleRate, blockSize);

    ListeningSynth synth;
    synth.cents = harmonic;
    synth.tuned = true;
    juce::AudioBuffer<float> buffer (2, blockSize);

    const auto run = [&] (int blocks, std::function<void (int, juce::MidiBuffer&)> input = {}) {
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (input)
                input (b, midi);
            plugin->processBlock (buffer, midi);
            synth.hear (midi, head.samples);
            head.samples += blockSize;
        }
    };

    // The default setting plays its loop; its density leaves some divisions silent.
    const auto loopSounds = [&] {
        for (const auto& entry : synth.sounding)
            if (entry.first.first == 1)
                return true;
        return false;
    };
    run (100);
    for (int b = 0; b < 800 && ! loopSounds(); ++b)
        run (1);
    ASSERT_TRUE (loopSounds());
    ASSERT_GT (synth.notesStruck, 0);

    // The host plays a high E (100) on the loop's channel, out of the loop's reach, and an E (64)
    // on channel 5; the tuning bends both. Then it ends everything on both channels with CC 123.
    run (10, [] (int b, juce::MidiBuffer& midi) {
        if (b == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOn (5, 64, (juce::uint8) 100), 0);
        }
    });
    ASSERT_EQ (synth.sounding.count ({ 1, 100 }), 1u);
    ASSERT_EQ (synth.sounding.count ({ 5, 64 }), 1u);
    ASSERT_NE (synth.bend[4], 8192);
    const auto allNotesOffBefore = synth.allNotesOffSeen;
    run (1, [] (int, juce::MidiBuffer& midi) {
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);
        midi.addEvent (juce::MidiMessage::allNotesOff (5), 100);
    });
    EXPECT_EQ (synth.allNotesOffSeen, allNotesOffBefore + 2) << "the host's All Notes Off passes through";
    EXPECT_EQ (synth.soundingNotes(), 0);

    // Playing on, and the host's E again, held and released.
    run (100, [] (int b, juce::MidiBuffer& midi) {
        if (b == 10)
            midi.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 0);
        if (b == 30)
            midi.addEvent (juce::MidiMessage::noteOff (1, 100), 0);
    });
    EXPECT_EQ (synth.sounding.count ({ 1, 100 }), 0u) << "the host's E still sounds after its note-off";

    // The musician switches the tuning off while playing; notes from then on are untuned.
    const auto untuned = withTuning (*plugin, "Harmonic", false);
    plugin->setStateInformation (untuned.getData(), (int) untuned.getSize());
    synth.tuned = false;
    const auto struckBefore = synth.notesStruck;
    run (400, [] (int b, juce::MidiBuffer& midi) {
        if (b == 20)
            midi.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 0);
        if (b == 40)
            midi.addEvent (juce::MidiMessage::noteOff (1, 100), 0);
    });
    EXPECT_GT (synth.notesStruck, struckBefore + 1) << "the loop played on, untuned";

    head.playing = false;
    run (20);
    plugin->releaseResources();

    EXPECT_EQ (synth.soundingNotes(), 0) << "notes left hanging";
    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_EQ (synth.bend[(size_t) channel - 1], 8192) << "untuned, with nothing sounding, channel " << channel << " stays bent";
    for (const auto& fault : synth.faults)
        ADD_FAILURE() << fault;
}
