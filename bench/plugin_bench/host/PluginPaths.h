#pragma once

#include <juce_core/juce_core.h>

// Where the built deliverables and the baseline are; each can be overridden by an environment
// variable of the same name (CORVALIN_VST3, CORVALIN_CLAP, CORVALIN_BASELINE_VST3,
// CORVALIN_BASELINE_CLAP).
struct PluginPaths
{
    static juce::String corvalinVst3() { return pick ("CORVALIN_VST3", CORVALIN_VST3_PATH); }
    static juce::String corvalinClap() { return pick ("CORVALIN_CLAP", CORVALIN_CLAP_PATH); }
    static juce::String baselineVst3() { return pick ("CORVALIN_BASELINE_VST3", CORVALIN_BASELINE_VST3_PATH); }
    static juce::String baselineClap() { return pick ("CORVALIN_BASELINE_CLAP", CORVALIN_BASELINE_CLAP_PATH); }

    static bool exists (const juce::String& path) { return juce::File (path).exists(); }

private:
    static juce::String pick (const char* variable, const char* builtIn)
    {
        if (auto* value = std::getenv (variable))
            return value;
        return builtIn;
    }
};
