#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MovingPlayHead.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

class CorvalinAudioProcessor;
class CorvalinEditor;

// What editor_bench plays the host with: a window, a processing thread and the clocks.
namespace editorbench
{
struct Summary
{
    double median = 0, low = 0, high = 0;
};
Summary summarise (std::vector<double> values);
double millisecondsOf (const std::function<void()>& work);

// The loop the bench plays: 64 divisions, six chords (every row colour), following the host.
void setUpLoop (CorvalinAudioProcessor& processor, bool pitchSliderView);

// A host's window holding the editor, on the desktop. open() returns once the window has been
// painted completely for the first time.
class HostWindow : public juce::Component
{
public:
    ~HostWindow() override;
    void open (CorvalinAudioProcessor& processor);
    // A window of that size without an editor: what the windowing layer costs by itself.
    void openEmpty (int width, int height);
    void close();
    void paintOverChildren (juce::Graphics& g) override;

    CorvalinEditor* editor = nullptr;

private:
    CorvalinAudioProcessor* processor = nullptr;
    juce::RectangleList<int> painted;
};

// A host's processing thread: 512-sample blocks at 48 kHz in real time, with a play head at
// 300 bpm that moves while `playing`. Prepares the processor; stops when destroyed.
class AudioThread
{
public:
    AudioThread (CorvalinAudioProcessor& processor, bool playing);
    ~AudioThread();

private:
    void run();

    CorvalinAudioProcessor& processor;
    MovingPlayHead playHead; // processing thread only, once running
    std::atomic<bool> stopping { false };
    std::thread thread;
};

// Runs the message loop as a host's event loop does (sleeping until an event arrives) for a
// while and returns the share of that time the message thread spent on the CPU.
double messageThreadBusyShare (double seconds);

std::size_t heapInUse();
std::size_t residentBytes();
} // namespace editorbench
