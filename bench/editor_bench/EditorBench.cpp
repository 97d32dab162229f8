// What an open editor costs the host's message thread: opening and closing it, a full repaint,
// the playhead's tick, the thread's busy share while the loop plays or stands, and memory per
// instance. Run under a display (xvfb-run -a); see bench/README.md.

#include "BenchHost.h"

#include "gui/framework/BareDisplaySupport.h"
#include "gui/framework/CorvalinEditor.h"
#include "gui/main/MainComponent.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <typeinfo>
#include <vector>

namespace
{
using namespace editorbench;

int repeats = 7;          // medians are taken over this many runs
double busySeconds = 2.0; // the length of one busy-share window
juce::StringArray profileLines;
juce::StringArray sections { "open", "repaint", "tick", "busy", "memory" };
double profileScale = 2.0; // the scale of the "profile" section's breakdown

bool wanted (const char* section)
{
    return sections.contains (section);
}

void row (const char* what, const char* unit, const Summary& s, const char* budget = "")
{
    std::printf ("%-46s %9.2f %9.2f %9.2f %-4s %s\n", what, s.median, s.low, s.high, unit, budget);
}

void openAndClose (double scale)
{
    std::vector<double> open, close;
    for (int i = 0; i < repeats; ++i)
    {
        CorvalinAudioProcessor processor;
        setUpLoop (processor, false);
        processor.parameterState.state.setProperty (IDs::pluginScaleFactor, scale, nullptr);
        HostWindow window;
        open.push_back (millisecondsOf ([&] { window.open (processor); }));
        close.push_back (millisecondsOf ([&] { window.close(); }));
    }
    const auto label = juce::String ("open editor, scale ") + juce::String (scale, 1);
    row (label.toRawUTF8(), "ms", summarise (open), scale == 1.0 ? "budget 150 ms" : "");
    row (("close editor, scale " + juce::String (scale, 1)).toRawUTF8(), "ms", summarise (close));
}

void fullRepaint (double scale)
{
    CorvalinAudioProcessor processor;
    setUpLoop (processor, false);
    processor.parameterState.state.setProperty (IDs::pluginScaleFactor, scale, nullptr);
    HostWindow window;
    window.open (processor);

    auto& editor = *window.editor;
    juce::Image canvas (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    std::vector<double> times;
    for (int i = 0; i < juce::jmax (20, repeats * 3); ++i)
        times.push_back (millisecondsOf ([&] {
            juce::Graphics g (canvas);
            editor.paintEntireComponent (g, true);
        }));
    const auto label = "full repaint of the main window, scale " + juce::String (scale, 1);
    row (label.toRawUTF8(), "ms", summarise (times), scale == 2.0 ? "budget 8 ms" : "");
    window.close();
}

// Where a full repaint's time goes: each visible component painted alone (with its children) at
// the window's pixel scale, the median of several runs, and its own share (less its children's).
// Printed as a tree down to components that cost at least 0.05 ms.
double paintTreeMs (juce::Component& c, float pixelScale, int depth)
{
    if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
        return 0.0;
    const auto physical = pixelScale * juce::Component::getApproximateScaleFactorForComponent (&c);
    juce::Image canvas (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) c.getWidth() * physical)),
                        juce::jmax (1, juce::roundToInt ((float) c.getHeight() * physical)), true);
    std::vector<double> times;
    for (int i = 0; i < juce::jmax (9, repeats * 2); ++i)
        times.push_back (millisecondsOf ([&] {
            juce::Graphics g (canvas);
            g.addTransform (juce::AffineTransform::scale (physical));
            c.paintEntireComponent (g, true);
        }));
    const auto total = summarise (times).median;
    if (total < 0.05)
        return total;
    std::vector<double> paintOnly;
    for (int i = 0; i < juce::jmax (9, repeats * 2); ++i)
        paintOnly.push_back (millisecondsOf ([&] {
            juce::Graphics g (canvas);
            g.addTransform (juce::AffineTransform::scale (physical));
            c.paint (g);
        }));
    const auto paintMs = summarise (paintOnly).median;
    const auto line = juce::String::repeatedString ("  ", depth) + (c.getName().isNotEmpty() ? c.getName() : juce::String (typeid (c).name()));
    const auto index = profileLines.size();
    profileLines.add ({});
    double children = 0.0;
    for (auto* child : c.getChildren())
        children += paintTreeMs (*child, pixelScale, depth + 1);
    profileLines.set (index, juce::String::formatted ("%-60s %8.3f ms  own %8.3f ms  paint() %8.3f ms", line.substring (0, 60).toRawUTF8(), total, juce::jmax (0.0, total - children), paintMs));
    return total;
}

void paintProfile (bool pitchSliders)
{
    CorvalinAudioProcessor processor;
    setUpLoop (processor, pitchSliders);
    processor.parameterState.state.setProperty (IDs::pluginScaleFactor, profileScale, nullptr);
    HostWindow window;
    window.open (processor);
    profileLines.clear();
    std::printf ("paint profile, scale %.1f, %s view (inclusive median, own = less its children)\n", profileScale, pitchSliders ? "pitch-slider" : "grid");
    paintTreeMs (*window.editor, 1.0f, 0);
    for (const auto& line : profileLines)
        std::printf ("%s\n", line.toRawUTF8());
    window.close();
}

// One playhead step while the loop plays (what the processor's timer hands the main window), with the repaint it causes
// sent through the window as the X event loop would: the cells (or sliders) the playhead left and
// entered, and the grid's fade.
void playheadTick (double scale, bool pitchSliders)
{
    CorvalinAudioProcessor processor;
    setUpLoop (processor, pitchSliders);
    processor.parameterState.state.setProperty (IDs::pluginScaleFactor, scale, nullptr);
    HostWindow window;
    window.open (processor);
    auto* main = window.editor->getMainComponent();
    auto* peer = window.getPeer();
    processor.engine.playing = true;

    std::vector<double> times;
    for (int tick = 0; tick < 64 * 3; ++tick)
    {
        // The window's last picture must have reached the X server, or JUCE defers the next.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        processor.engine.currentDivision = tick % 64;
        times.push_back (millisecondsOf ([&] {
            main->followTransport();
            main->gridContainer.grid.timerCallback();
            main->gridContainer.grid.timerCallback();
            peer->performAnyPendingRepaintsNow();
        }));
    }
    processor.engine.playing = false;
    const auto label = juce::String ("playhead tick + repaint, ") + (pitchSliders ? "sliders" : "grid") + ", scale " + juce::String (scale, 1);
    row (label.toRawUTF8(), "ms", summarise (times));
    window.close();
}

// The message thread's busy share while a host thread processes blocks in real time.
// `emptyWindow`: a window of the editor's size without the editor instead of none.
void busyShare (const char* label, bool editorOpen, bool pitchSliders, bool playing, const char* budget, bool emptyWindow = false)
{
    std::vector<double> shares;
    for (int i = 0; i < juce::jmax (3, repeats / 2); ++i)
    {
        CorvalinAudioProcessor processor;
        setUpLoop (processor, pitchSliders);
        HostWindow window;
        if (editorOpen)
            window.open (processor);
        else if (emptyWindow)
            window.openEmpty (800, 640);
        {
            AudioThread audio (processor, playing);
            // Let the loop start and the first repaints pass before measuring.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
            shares.push_back (100.0 * messageThreadBusyShare (busySeconds));
        }
        window.close();
    }
    row (label, "%", summarise (shares), budget);
}

void memory()
{
    constexpr int instances = 8;
    // Process-wide caches (fonts, style, look-and-feels) are made by a first instance kept open.
    CorvalinAudioProcessor first;
    HostWindow firstWindow;
    firstWindow.open (first);

    const auto heapBefore = heapInUse();
    const auto rssBefore = residentBytes();
    std::vector<std::unique_ptr<CorvalinAudioProcessor>> processors;
    for (int i = 0; i < instances; ++i)
    {
        processors.push_back (std::make_unique<CorvalinAudioProcessor>());
        setUpLoop (*processors.back(), false);
    }
    const auto heapProcessors = heapInUse();
    const auto rssProcessors = residentBytes();

    std::vector<std::unique_ptr<HostWindow>> windows;
    for (auto& p : processors)
    {
        windows.push_back (std::make_unique<HostWindow>());
        windows.back()->open (*p);
    }
    const auto heapEditors = heapInUse();
    const auto rssEditors = residentBytes();

    const auto mib = [] (double bytes) { return bytes / (1024.0 * 1024.0); };
    std::printf ("%-46s %9.2f MiB heap, %6.2f MiB resident\n", "memory per instance, no editor",
                 mib ((double) (heapProcessors - heapBefore) / instances), mib ((double) (rssProcessors - rssBefore) / instances));
    std::printf ("%-46s %9.2f MiB heap, %6.2f MiB resident\n", "memory per instance, editor open (scale 1)",
                 mib ((double) (heapEditors - heapBefore) / instances), mib ((double) (rssEditors - rssBefore) / instances));
    for (auto& w : windows)
        w->close();
    firstWindow.close();
}
} // namespace

int main (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--repeats" && i + 1 < argc)
            repeats = juce::jmax (1, std::atoi (argv[++i]));
        else if (arg == "--busy-seconds" && i + 1 < argc)
            busySeconds = juce::jmax (0.2, std::atof (argv[++i]));
        else if (arg == "--profile-scale" && i + 1 < argc)
            profileScale = juce::jlimit (1.0, 2.0, std::atof (argv[++i]));
        else if (arg == "--sections" && i + 1 < argc)
            sections = juce::StringArray::fromTokens (argv[++i], ",", "");
        else
        {
            std::printf ("usage: editor_bench [--repeats N] [--busy-seconds S] [--sections open,repaint,tick,busy,busy-grid,busy-sliders,busy-stopped,memory,profile] [--profile-scale S]\n");
            return arg == "--help" ? 0 : 2;
        }
    }

    prepareBareXServerForWindows();
    juce::ScopedJuceInitialiser_GUI juce;

    std::printf ("Corvalin editor bench: %d repeats, busy windows of %.1f s; median, min and max of the runs\n", repeats, busySeconds);
    std::printf ("%-46s %9s %9s %9s\n", "", "median", "min", "max");

    // The first editor of the process also loads fonts and parses the style: a host's first open.
    if (wanted ("open"))
    {
        CorvalinAudioProcessor processor;
        setUpLoop (processor, false);
        HostWindow window;
        const auto first = millisecondsOf ([&] { window.open (processor); });
        std::printf ("%-46s %9.2f %-30s\n", "first open in the process, scale 1", first, "ms");
        window.close();
        for (const double scale : { 1.0, 1.5, 2.0 })
            openAndClose (scale);
    }
    if (wanted ("repaint"))
        for (const double scale : { 1.0, 1.5, 2.0 })
            fullRepaint (scale);
    if (wanted ("tick"))
        for (const double scale : { 1.0, 2.0 })
            for (const bool sliders : { false, true })
                playheadTick (scale, sliders);
    if (wanted ("busy-sliders"))
        busyShare ("message thread busy, pitch sliders, playing", true, true, true, "budget 5 %");
    if (wanted ("busy-stopped"))
    {
        busyShare ("message thread busy, editor open, stopped", true, false, false, "budget 1 %");
        busyShare ("message thread busy, empty window, stopped", false, false, false, "", true);
    }
    if (wanted ("busy-grid"))
        busyShare ("message thread busy, grid view, playing", true, false, true, "budget 5 %");
    if (wanted ("busy"))
    {
        busyShare ("message thread busy, no editor, playing", false, false, true, "");
        busyShare ("message thread busy, no editor, stopped", false, false, false, "");
        busyShare ("message thread busy, grid view, playing", true, false, true, "budget 5 %");
        busyShare ("message thread busy, pitch sliders, playing", true, true, true, "budget 5 %");
        busyShare ("message thread busy, editor open, stopped", true, false, false, "budget 1 %");
        busyShare ("message thread busy, empty window, stopped", false, false, false, "", true);
    }
    if (wanted ("memory"))
        memory();
    if (wanted ("profile"))
        for (const bool sliders : { false, true })
            paintProfile (sliders);
    return 0;
}
