/*
 * Text button with no background whose off-state text colour switches to a hover colour while the
 * pointer is over it. The off, hover and on colours are read once from the state's colour scheme
 * at construction. mouseEnter and mouseExit swap only the off text colour and the cursor.
 */
#include "gui/framework/HoverTextButton.h"

#include "gui/framework/Style.h"

HoverTextButton::HoverTextButton (const juce::AudioProcessorValueTreeState& stateToUse,
                                  const juce::String& buttonName, const juce::String& tooltip)
    : juce::TextButton (buttonName, tooltip),
      state (stateToUse),
      offColour (Style::getStateColour (state, "hoverButtonTextColourOff")),
      hoverColour (Style::getStateColour (state, "hoverButtonTextColourHover"))
{
    // The on colour is applied once here and not stored, since hovering never changes it.
    const auto onColour = Style::getStateColour (state, "hoverButtonTextColourOn");

    setColour (textColourOffId, offColour);
    setColour (textColourOnId, onColour);
    setColour (buttonColourId, juce::Colours::transparentBlack);
    setColour (buttonOnColourId, juce::Colours::transparentBlack);
}

// Only the off colour changes, so a button that is on keeps its on colour while hovered.
void HoverTextButton::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setColour (textColourOffId, hoverColour);
    repaint();
}

void HoverTextButton::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setColour (textColourOffId, offColour);
    repaint();
}
