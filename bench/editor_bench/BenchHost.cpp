/*
 * Gives the editor bench its host: a window that opens the editor on the desktop and pumps
 * messages until it has been fully painted, a real-time processing thread driving a moving play
 * head, and clocks for wall time, thread CPU share and memory. setUpLoop writes the loop into the
 * processor's state before an editor or thread uses it. AudioThread prepares the processor and
 * installs the play head before its thread starts, and it joins the thread before clearing the
 * play head.
 */
#include "BenchHost.h"

#include "gui/framework/CorvalinEditor.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "support/BusyLoop.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace juce
{
// JUCE's Linux event loop step; with `false` it sleeps until an event or timer message arrives.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editorbench
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double bpm = 300.0;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}
} // namespace

Summary summarise (std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort (values.begin(), values.end());
    // The median is taken as values[size / 2], the upper middle for even counts: of 4 values,
    // index 2. An empty input gives all zeros.
    return { values[values.size() / 2], values.front(), values.back() };
}

double millisecondsOf (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

void setUpLoop (CorvalinAudioProcessor& processor, bool pitchSliderView)
{
    auto& shared = processor.getSharedState();
    shared.setTonic (0);
    shared.setHarmonicTypeId ("heptatonic");
    shared.setDivisions ("64");
    shared.setClave ("(332)x8");
    shared.setSwing ("1111");
    shared.setBpm ((int) bpm);
    // Playback follows the host, that is, AudioThread's moving play head.
    shared.setDawSync (true);
    shared.state.setProperty (IDs::cellStates, cellsWithEachChordInTurn (64, 8), nullptr);
    processor.parameterState.state.setProperty (IDs::melodyOutput, false, nullptr);
    // The view is chosen through the state, so it is in place when an editor is created.
    processor.parameterState.state.setProperty (IDs::pitchSlidersVisibility, pitchSliderView, nullptr);
}

//==============================================================================
HostWindow::~HostWindow()
{
    // close() covers both the editor window and the empty window.
    close();
}

void HostWindow::open (CorvalinAudioProcessor& p)
{
    processor = &p;
    // The cast is checked only by the debug assertion below.
    editor = dynamic_cast<CorvalinEditor*> (p.createEditorIfNeeded());
    jassert (editor != nullptr);
    // Clearing the record makes the loop below wait for this window's own first complete paint.
    painted.clear();
    addAndMakeVisible (*editor);
    setSize (editor->getWidth(), editor->getHeight());
    addToDesktop (0);
    setVisible (true);

    // Paint as soon as JUCE has something to paint rather than at its repaint timer's next tick:
    // the figure is the work, not the timer's phase.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    // Loops until the painted rectangles cover the whole window, or until 5 s have passed.
    while (! painted.containsRectangle (getLocalBounds()) && juce::Time::getMillisecondCounter() < deadline)
    {
        if (auto* peer = getPeer())
            peer->performAnyPendingRepaintsNow();
        if (! painted.containsRectangle (getLocalBounds()))
            juce::dispatchNextMessageOnSystemQueue (true);
    }
}

void HostWindow::openEmpty (int width, int height)
{
    painted.clear();
    setSize (width, height);
    addToDesktop (0);
    setVisible (true);
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (! painted.containsRectangle (getLocalBounds()) && juce::Time::getMillisecondCounter() < deadline)
        juce::dispatchNextMessageOnSystemQueue (true);
}

void HostWindow::close()
{
    // An empty window has no editor, so it is only taken off the desktop, and only if it is on it.
    if (editor == nullptr)
    {
        if (isOnDesktop())
            removeFromDesktop();
        return;
    }
    // The processor is told before the delete so it can drop its own pointer to the editor.
    processor->editorBeingDeleted (editor);
    removeChildComponent (editor);
    delete editor;
    editor = nullptr;
    removeFromDesktop();
}

void HostWindow::paintOverChildren (juce::Graphics& g)
{
    // Runs after the children have painted, so each clip area recorded here has really been drawn.
    painted.add (g.getClipBounds());
}

//==============================================================================
AudioThread::AudioThread (CorvalinAudioProcessor& p, bool playing) : processor (p)
{
    // The play head fields are written before the thread exists; once it is running, only that
    // thread touches them.
    playHead.playing = playing;
    playHead.bpm = bpm;
    playHead.sampleRate = sampleRate;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setPlayHead (&playHead);
    thread = std::thread ([this] { run(); });
}

AudioThread::~AudioThread()
{
    stopping = true;
    thread.join();
    // The play head is removed only after the join, so processBlock never runs without it.
    processor.setPlayHead (nullptr);
    processor.releaseResources();
}

void AudioThread::run()
{
    // At least one channel is used, even if the processor reports no outputs.
    juce::AudioBuffer<float> audio (juce::jmax (1, processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    const auto period = std::chrono::duration<double> (blockSize / sampleRate);
    auto next = std::chrono::steady_clock::now();
    while (! stopping.load())
    {
        midi.clear();
        audio.clear();
        processor.processBlock (audio, midi);
        // The position advances only while playing, so a stopped play head stays where it is.
        if (playHead.playing)
            playHead.samples += blockSize;
        // Deadlines are absolute, at about 10.667 ms apart, so a late block does not push later
        // ones back; sleep_until returns at once when behind.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
        std::this_thread::sleep_until (next);
    }
}

//==============================================================================
double messageThreadBusyShare (double seconds)
{
    std::atomic<bool> done { false };
    juce::Timer::callAfterDelay ((int) (seconds * 1000.0), [&done] { done = true; });
    const auto cpuStart = threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    while (! done.load())
        juce::dispatchNextMessageOnSystemQueue (false);
    const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    // The thread's CPU time divided by wall time: for example, 0.1 s of CPU in 2 s gives 0.05.
    return (threadCpuSeconds() - cpuStart) / wall;
}

std::size_t heapInUse()
{
    const auto info = mallinfo2();
    // In glibc, uordblks counts bytes in allocated chunks and hblkhd counts bytes in mmapped
    // blocks.
    return info.uordblks + info.hblkhd;
}

std::size_t residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm is resident pages; multiplied by the page size, 10000 pages of
    // 4096 bytes gives 40,960,000 bytes.
    return resident * (std::size_t) sysconf (_SC_PAGESIZE);
}
} // namespace editorbench
