/*
 * Hands out the shared grid colours and reads one colour from their tree by child position and
 * shade.
 */
#include "gui/framework/GridColours.h"

#include "gui/framework/SharedInstance.h"

std::shared_ptr<GridColours> GridColours::getInstance()
{
    return getSharedInstance<GridColours>();
}

juce::Colour GridColours::getColour (int position, const juce::Identifier& shade) const
{
    return juce::Colour::fromString (tree.getChild (position).getProperty (shade).toString());
}
