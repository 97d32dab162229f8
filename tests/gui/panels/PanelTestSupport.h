#pragma once

#include "support/OpenEditorTest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace paneltest
{
// What a host hears of a parameter: gesture begins and ends and the values between them.
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    // "begin", "end", or the new value in the parameter's own units.
    std::vector<juce::String> events;

    int count (const juce::String& event) const { return (int) std::count (events.begin(), events.end(), event); }
    void clear() { events.clear(); }

    // Every value arrived between a begin and an end, and every begin was ended.
    bool onlyCompleteGestures() const
    {
        bool open = false;
        for (const auto& e : events)
        {
            if (e == "begin") { if (open) return false; open = true; }
            else if (e == "end") { if (! open) return false; open = false; }
            else if (! open) return false;
        }
        return ! open;
    }

private:
    void parameterValueChanged (int, float newValue) override
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter);
        events.push_back (juce::String (ranged != nullptr ? ranged->convertFrom0to1 (newValue) : newValue));
    }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
};

// Every component below `root` has a size of at least zero.
inline bool noNegativeSizes (juce::Component& root)
{
    for (auto* child : root.getChildren())
        if (child->getWidth() < 0 || child->getHeight() < 0 || ! noNegativeSizes (*child))
            return false;
    return true;
}

inline float valueOf (juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }
inline void setFromHost (juce::RangedAudioParameter& p, float value) { p.setValueNotifyingHost (p.convertTo0to1 (value)); }
} // namespace paneltest
