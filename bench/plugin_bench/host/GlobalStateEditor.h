#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Edits the plug-in's own "GlobalState" document inside the state blob a host keeps: the CLAP
// blob is the framed document itself, the VST3 host blob wraps the plug-in's component chunk,
// which starts with it.
struct GlobalStateEditor
{
    using Edit = std::function<void (juce::XmlElement& globalState)>;

    // The edited blob, or an empty block when no document was found.
    static juce::MemoryBlock edit (const juce::MemoryBlock& hostState, const Edit& edit);

    // Helpers for edits.
    static void setSharedProperty (juce::XmlElement& globalState, const juce::String& name, const juce::var& value);
    static void setParameterTreeProperty (juce::XmlElement& globalState, const juce::String& name, const juce::var& value);
    static void setParameterValue (juce::XmlElement& globalState, const juce::String& id, double value);
};
