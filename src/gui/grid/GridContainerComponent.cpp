#include "GridContainerComponent.h"

#include "processor/CorvalinAudioProcessor.h"

GridContainerComponent::GridContainerComponent (CorvalinAudioProcessor& p)
    : processor (p), grid (p, p.temporaryState)
{
    addAndMakeVisible (grid);
    grid.onStatusMessage = [this] (bool show, const juce::String& text)
    {
        if (onStatusMessage)
            onStatusMessage (show, text);
    };
}

void GridContainerComponent::resized()
{
    grid.setBounds (getLocalBounds());
}
