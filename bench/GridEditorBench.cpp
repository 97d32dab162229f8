// Message-thread cost of the rhythm grid while the loop plays: the grid panel at editor scale 2,
// the engine playing on its own audio thread, and the message loop running as in a host: the
// playhead timer (what the main window's 33 ms timer does for the grid), the processor's
// hand-over timer, the parameter tree's timer, the grid's fade timer, and a 60 Hz repaint of
// exactly the region the components invalidated, as a window's vertical-blank repaint does.
// Run under a display (xvfb-run -a); see README.md.

#include "gui/framework/BareDisplaySupport.h"
#include "gui/framework/EmbeddedDocuments.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/grid/GridContainerComponent.h"
#include "music/Identifiers.h"
#include "music/StyleIdentifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/Parameters.h"
#include "support/BusyLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr float editorScale = 2.0f;
constexpr int tickMs = 33;

// CPU time of the calling thread: time the message thread really worked, which a loaded machine
// (preemption, other processes) does not inflate the way wall-clock time does.
double threadMicros()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec / 1.0e3;
}

// The process-wide style objects live only while someone holds them: the bench holds them as
// the editor would.
struct LoadedStyle
{
    LoadedStyle()
    {
        const auto document = parseStyleDocument();
        style->tree = document.getChildWithName (IDs::Style);
        if (const auto scheme = style->tree.getChildWithName (IDs::ColourSchemes).getChildWithName (IDs::BurntOrange); scheme.isValid())
            style->loadColourScheme (scheme);
        gridColours->tree = parseGridColoursDocument();
    }

    std::shared_ptr<Style> style = Style::getInstance();
    std::shared_ptr<GridColours> gridColours = GridColours::getInstance();
};

void setUp (CorvalinAudioProcessor& processor)
{
    auto& shared = processor.getSharedState();
    shared.setTonic (0);
    shared.setHarmonicTypeId ("heptatonic"); // six chords: every row colour
    shared.setDivisions ("64");
    shared.setClave ("(332)x8");
    shared.setSwing ("1111");
    shared.setBpm (300);
    shared.setDawSync (false);
    shared.state.setProperty (IDs::cellStates, cellsWithEachChordInTurn (64, 8), nullptr);
    processor.parameterState.state.setProperty (IDs::melodyOutput, false, nullptr);
}

// The engine's audio thread: one 512-sample block every 10.7 ms, as a host would call it.
class AudioThread
{
public:
    explicit AudioThread (CorvalinAudioProcessor& p) : processor (p)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    void setPlaying (bool play)
    {
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        if (play)
        {
            processor.engine.manualStart = true;
            processor.engine.startPlayback();
        }
        else
        {
            processor.engine.stopPlayback();
        }
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        auto next = std::chrono::steady_clock::now();
        while (! stop)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds (10667);
            std::this_thread::sleep_until (next);
        }
    }

    CorvalinAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

struct TickFigures
{
    std::vector<double> workMicros;  // all message-thread work between two playhead ticks
    std::vector<double> paintMicros; // the part of it spent painting
    double paintedPixels = 0;        // physical pixels repainted, summed over the ticks
    double wallMicros = 0;
    int divisionSteps = 0;
};

// Collects what the components invalidate: the top-level component's cached-image hook sees
// every repaint request that reaches it.
struct InvalidatedRegion : juce::CachedComponentImage
{
    explicit InvalidatedRegion (juce::Component& c) : owner (c) {}
    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { region.add (owner.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { region.add (area.getIntersection (owner.getLocalBounds())); return true; }
    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> region;
};

// The window: the grid panel scaled as the editor scales it (so one unit of the window is one
// physical pixel), painted into one frame image at 60 Hz wherever something was invalidated.
class BenchWindow : public juce::Component, private juce::Timer
{
public:
    BenchWindow (CorvalinAudioProcessor& p, GridContainerComponent& c) : processor (p), container (c)
    {
        setOpaque (true);
        addAndMakeVisible (container);
        container.setBounds (0, 0, panelWidth, panelHeight);
        container.setTransform (juce::AffineTransform::scale (editorScale));
        setSize ((int) (panelWidth * editorScale), (int) (panelHeight * editorScale));
        frame = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        auto recorder = std::make_unique<InvalidatedRegion> (*this);
        invalidated = recorder.get();
        setCachedComponentImage (recorder.release());
        setVisible (true);
        vblank.callback = [this] { paintInvalidated(); };
        vblank.startTimerHz (60);
        startTimer (tickMs);
    }

    ~BenchWindow() override { setCachedComponentImage (nullptr); }

    static constexpr int panelWidth = 760, panelHeight = 200;

    void measure (TickFigures& into)
    {
        figures = &into;
        wallStart = juce::Time::getMillisecondCounterHiRes();
        lastTickCpu = threadMicros();
        paintInTick = 0;
        pixelsInTick = 0;
    }

    void finish()
    {
        if (figures != nullptr)
            figures->wallMicros = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1000.0;
        figures = nullptr;
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    struct VBlank : juce::Timer
    {
        void timerCallback() override { callback(); }
        std::function<void()> callback;
    };

    void paintInvalidated()
    {
        if (invalidated->region.isEmpty())
            return;
        const auto start = threadMicros();
        const auto region = invalidated->region;
        invalidated->region.clear();
        for (const auto& r : region)
            pixelsInTick += (double) r.getWidth() * (double) r.getHeight();
        {
            juce::Graphics g (frame);
            g.reduceClipRegion (region);
            paintEntireComponent (g, true);
        }
        paintInTick += threadMicros() - start;
    }

    // What the main window's 33 ms timer does for the grid, then the books for the tick.
    void timerCallback() override
    {
        auto& engine = processor.engine;
        if (const auto division = engine.currentDivision.load(); division != lastDivision)
        {
            lastDivision = division;
            container.followPlayhead (division, engine.playing.load());
            if (figures != nullptr)
                ++figures->divisionSteps;
        }

        const auto now = threadMicros();
        if (figures != nullptr)
        {
            figures->workMicros.push_back (now - lastTickCpu);
            figures->paintMicros.push_back (paintInTick);
            figures->paintedPixels += pixelsInTick;
        }
        lastTickCpu = now;
        paintInTick = 0;
        pixelsInTick = 0;
    }

    CorvalinAudioProcessor& processor;
    GridContainerComponent& container;
    juce::Image frame;
    InvalidatedRegion* invalidated = nullptr;
    VBlank vblank;
    TickFigures* figures = nullptr;
    int lastDivision = -2;
    double wallStart = 0, lastTickCpu = 0, paintInTick = 0, pixelsInTick = 0;
};

// The grid as it was before it compared what it paints: a whole-grid repaint at every change of
// the parameter tree, which the processor's division pitch writes cause at every loop step.
struct RepaintOnEveryTreeChange : juce::ValueTree::Listener
{
    RepaintOnEveryTreeChange (juce::ValueTree& t, juce::Component& c) : tree (t), component (c) { tree.addListener (this); }
    ~RepaintOnEveryTreeChange() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { component.repaint(); }
    juce::ValueTree& tree;
    juce::Component& component;
};

void showView (GridContainerComponent& container, bool pitchSliders)
{
    auto& button = container.toolbar.getButton (pitchSliders ? "pitchSliders" : "grid");
    if (! button.getToggleState())
        button.setToggleState (true, juce::sendNotificationSync); // runs the toolbar's click handler
}

double at (std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort (values.begin(), values.end());
    return values[(size_t) std::min ((double) values.size() - 1, q * (double) values.size())];
}

double sum (const std::vector<double>& values)
{
    double total = 0;
    for (const auto v : values)
        total += v;
    return total;
}
} // namespace

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 8;
    prepareBareXServerForWindows(); // Xvfb has no window manager
    juce::ScopedJuceInitialiser_GUI juce;
    const LoadedStyle loadedStyle;
    CorvalinAudioProcessor processor;
    setUp (processor);
    processor.engine.refreshFromState();

    GridContainerComponent container (processor);
    BenchWindow window (processor, container);
    AudioThread audio (processor);

    struct Run
    {
        const char* name;
        bool playing, pitchSliders, oldTreeRepaint;
        TickFigures figures;
    };
    // Interleaved, twice: the idle window is the baseline the same machine load gives.
    std::vector<Run> runs;
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, playing, sliders, old] : { std::tuple { "idle, cells", false, false, false },
                                                           std::tuple { "playing, cells", true, false, false },
                                                           std::tuple { "playing, pitch sliders", true, true, false },
                                                           std::tuple { "earlier grid, cells", true, false, true },
                                                           std::tuple { "earlier grid, sliders", true, true, true } })
            runs.push_back ({ name, playing, sliders, old, {} });

    // One dispatch loop for everything (it blocks between events, as a host's does); a timer
    // steps through the runs: switch, settle for half a second, measure, next.
    struct Sequencer : juce::Timer
    {
        void timerCallback() override { step(); }
        std::function<void()> step;
    } sequencer;
    size_t current = 0;
    bool measuring = false;
    std::unique_ptr<RepaintOnEveryTreeChange> old;
    sequencer.step = [&]
    {
        if (measuring)
        {
            window.finish();
            old.reset();
            measuring = false;
            if (++current == runs.size())
            {
                sequencer.stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
                return;
            }
        }
        else if (sequencer.getTimerInterval() == 500)
        {
            if (runs[current].oldTreeRepaint)
                old = std::make_unique<RepaintOnEveryTreeChange> (processor.parameterState.state, container.grid);
            window.measure (runs[current].figures);
            measuring = true;
            sequencer.startTimer (seconds * 1000);
            return;
        }
        audio.setPlaying (runs[current].playing);
        showView (container, runs[current].pitchSliders);
        sequencer.startTimer (500);
    };
    sequencer.startTimer (100);
    juce::MessageManager::getInstance()->runDispatchLoop();
    audio.setPlaying (false);

    const auto panelPixels = (double) BenchWindow::panelWidth * BenchWindow::panelHeight * editorScale * editorScale;
    std::printf ("grid panel %dx%d at scale %.0f in a window, 64 divisions, six rows, tempo 300; %d s per run\n",
                 BenchWindow::panelWidth, BenchWindow::panelHeight, (double) editorScale, seconds);
    std::printf ("message-thread CPU time per %d ms tick (thread CPU clock), microseconds\n", tickMs);
    std::printf ("%-24s %6s %7s %7s %7s %8s %9s %11s %10s\n", "run", "ticks", "steps", "p50", "p99", "max", "paint p50",
                 "area/panel", "busy");
    for (const auto& run : runs)
    {
        const auto& f = run.figures;
        const auto ticks = (double) juce::jmax ((size_t) 1, f.workMicros.size());
        std::printf ("%-24s %6zu %7d %7.0f %7.0f %8.0f %9.0f %10.1f%% %9.2f%%\n", run.name, f.workMicros.size(), f.divisionSteps,
                     at (f.workMicros, 0.5), at (f.workMicros, 0.99), at (f.workMicros, 1.0), at (f.paintMicros, 0.5),
                     100.0 * f.paintedPixels / ticks / panelPixels, 100.0 * sum (f.workMicros) / juce::jmax (1.0, f.wallMicros));
    }
    std::printf ("glow pictures made: cells %d, sliders %d\n", container.grid.gridCells.glowRenderCount,
                 container.grid.divisionPitchSliders.glowRenderCount);
    return 0;
}
