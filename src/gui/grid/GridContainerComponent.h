#pragma once

#include "GridComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CorvalinAudioProcessor;

// The panel that holds the rhythm grid (placeholder until the grid editor lands: the grid
// fills it).
class GridContainerComponent : public juce::Component
{
public:
    explicit GridContainerComponent (CorvalinAudioProcessor& processor);

    void resized() override;

    // Show (true) or clear (false) a transient status text; set by the main window.
    std::function<void (bool, const juce::String&)> onStatusMessage;

private:
    CorvalinAudioProcessor& processor;

public:
    GridComponent grid;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridContainerComponent)
};
