#pragma once

#include "gui/grid/GridComponent.h"
#include "gui/grid/GridToolbarComponent.h"
#include "processor/CorvalinAudioProcessor.h"

#include <functional>
#include <memory>

class Style;
class ValueTreeChangeCallback;

// The main window's grid panel: the grid and its toolbar, and the grid's only link to the rest
// of the plug-in. It writes every edit the grid announces back to the active shared state and
// the parameter tree, wires the toolbar to the grid's modes and views, and hands pitch-slider
// clicks and drags to the engine. Message thread only.
class GridContainerComponent : public juce::Component,
                               public juce::ChangeListener,
                               public CorvalinAudioProcessor::SyncStateListener
{
public:
    explicit GridContainerComponent (CorvalinAudioProcessor& processor);
    ~GridContainerComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // What this panel's own fill covers with an opaque colour, in its parent's coordinates, one
    // pixel inside every edge and clear of the rounded corners: the window need not paint its
    // background there. Empty when the colour lets the window through.
    juce::RectangleList<int> getOpaqueAreaInParent() const;
    void instanceSyncStateChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // One step of the main window's playhead timer: the grid follows the engine's division and,
    // in their view, the pitch sliders show which divisions have a note.
    void followPlayhead (int division, bool playing);

    // (show, text): set by the main window to its status line.
    std::function<void (bool, const juce::String&)> onStatusMessage;

private:
    void setupSharedStateCallback();
    void setupCallbacks();
    void toggleDivisionNote (int division);
    void refreshPitchSliderStates();
    // Shows the cells or the pitch sliders as the parameter tree says (on opening, and after a
    // restore under the open editor).
    void showStoredView();
    void setAdjustmentFlags (bool active);
    void fixedPhraseClicked (bool on);

    CorvalinAudioProcessor& processor;

public:
    GridComponent grid;
    GridToolbarComponent toolbar;

private:
    std::shared_ptr<Style> style;
    juce::ValueTree containerStyle;
    juce::ParameterAttachment phraseModeAttachment;
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback;
    std::unique_ptr<ValueTreeChangeCallback> parameterStateCallback;
    bool lastMelodyOutput = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridContainerComponent)
};
