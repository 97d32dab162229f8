#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// What a host's wrapper hears of a change outside the parameters: VST3 turns it into set-dirty,
// our CLAP layer into mark_dirty. Counts from `listen` on; message thread only.
struct HostNotices : juce::AudioProcessorListener
{
    HostNotices() = default;
    explicit HostNotices (juce::AudioProcessor& p) { listen (p); }
    ~HostNotices() override
    {
        if (processor != nullptr)
            processor->removeListener (this);
    }

    void listen (juce::AudioProcessor& p)
    {
        processor = &p;
        p.addListener (this);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    juce::AudioProcessor* processor = nullptr;
    int count = 0;
};

// Runs every message posted before this call: a message posted now is handled after them.
inline void runPostedMessages()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    while (! *reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
