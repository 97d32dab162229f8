#include "ScaleRadialGraph.h"

#include "processor/CorvalinAudioProcessor.h"

namespace
{
const juce::Colour plainCircleColour { 0xffb0b0b0 };
}

ScaleRadialGraph::ScaleRadialGraph (CorvalinAudioProcessor& p) : processor (p)
{
    for (auto& circle : circles)
    {
        circle = std::make_unique<PitchCircle>();
        circle->setInterceptsMouseClicks (false, false);
        addChildComponent (*circle);
    }
}

void ScaleRadialGraph::clearHighlightedNotes()
{
    highlightColours.clear();
    for (auto& circle : circles)
    {
        if (circle->colour != plainCircleColour)
        {
            circle->colour = plainCircleColour;
            circle->repaint();
        }
    }
    repaint();
}
