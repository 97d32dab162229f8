#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

class CorvalinAudioProcessor;
class CorvalinEditor;

// Renders a processor's editor into an image without a host, for the snapshot tool and for
// pixel checks in tests.
struct EditorSnapshotOptions
{
    double scale = 1.0;               // stored as the instance's editor scale before opening
    juce::String colourScheme;        // empty: keep the instance's scheme
    bool showSettings = false;        // open the settings dialog first
    std::function<void (CorvalinEditor&)> arrange; // runs on the open editor before the picture
};

juce::Image renderEditorSnapshot (CorvalinAudioProcessor& processor, const EditorSnapshotOptions& options);
