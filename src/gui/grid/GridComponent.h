#pragma once

#include "gui/framework/StatusMessageSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class CorvalinAudioProcessor;

// The grid's edited model: cells per row, the displacement of the chord pattern, the fixed
// phrase markers and the muted columns.
struct GridState
{
    std::vector<std::vector<bool>> cells;
    int rhythmicDisplacement = 0;
    int fixedEndingPosition = 0;
    int fixedBeginningPosition = 0;
    std::vector<bool> mutedColumns;
};

// The per-division pitch sliders under the grid (placeholder until the grid editor lands).
class DivisionPitchSliders : public juce::Component
{
public:
    void setDivisionStates (const std::vector<bool>& emptyDivisions, const std::vector<bool>& mutedColumns);

    std::vector<bool> emptyDivisions, mutedColumns;
};

// The rhythm grid (placeholder: keeps the model and the playhead position the main window
// gives it, draws nothing of its own yet).
class GridComponent : public juce::Component,
                      public juce::ChangeBroadcaster,
                      public StatusMessageSource
{
public:
    GridComponent (CorvalinAudioProcessor& processor, juce::ValueTree& temporaryState);

    juce::String getStatusMessage() const override { return {}; }

    // The one entry through which the model changes; with notify, a change message follows.
    void setGridState (const GridState& state, bool notify);
    // Moves the playhead to a display column (-1: none). Message thread.
    void setCurrentDivision (int division, bool playing);
    // 0 cells, 1 mute, 2 accent, 3 tie, 4 phrase beginning, 5 phrase ending.
    void setEditMode (int mode);
    void updateDivisionPitchSliders() {}

    std::function<void (bool, const juce::String&)> onStatusMessage;
    std::function<void (int)> onDivisionPitchClicked;

    GridState gridState;
    bool highlightRequiredSelection = false;
    bool pitchSlidersVisible = false;
    int editMode = 0;
    int currentDivision = 0;
    bool isPlaying = false;
    DivisionPitchSliders divisionPitchSliders;

private:
    CorvalinAudioProcessor& processor;
    juce::ValueTree& temporaryState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridComponent)
};
