#include "ColourSchemePopupMenuItem.h"

#include "music/Identifiers.h"
#include "processor/APVTS.h"

ColourSchemePopupMenuItem::ColourSchemePopupMenuItem (APVTS& parameterState)
    : juce::PopupMenu::CustomComponent (false), state (parameterState)
{
    setName ("Colour Theme");
    addAndMakeVisible (selector);
    selector.setSelectedScheme (state.getColourScheme());

    // The parameter tree outlives every menu of its editor, so the handler may refer to it.
    selector.onSchemeSelected = [&tree = state.state] (const juce::String& scheme)
    {
        tree.setProperty (IDs::colourScheme, scheme, nullptr);
    };
}

void ColourSchemePopupMenuItem::resized()
{
    const int w = getWidth();
    selector.setBounds (4, 2, w < 5 ? 0 : w - 4, juce::jmax (0, getHeight() - 4));
}

void ColourSchemePopupMenuItem::getIdealSize (int& width, int& height)
{
    width = 120;
    height = 25;
}
