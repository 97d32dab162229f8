#include "GridComponent.h"

#include "processor/CorvalinAudioProcessor.h"

void DivisionPitchSliders::setDivisionStates (const std::vector<bool>& empty, const std::vector<bool>& muted)
{
    emptyDivisions = empty;
    mutedColumns = muted;
}

GridComponent::GridComponent (CorvalinAudioProcessor& p, juce::ValueTree& temporary)
    : processor (p), temporaryState (temporary)
{
    addChildComponent (divisionPitchSliders);
}

void GridComponent::setGridState (const GridState& state, bool notify)
{
    gridState = state;
    if (notify)
        sendChangeMessage();
    repaint();
}

void GridComponent::setCurrentDivision (int division, bool playing)
{
    currentDivision = division;
    isPlaying = playing && division >= 0;
    repaint();
}

void GridComponent::setEditMode (int mode)
{
    editMode = mode;
}
