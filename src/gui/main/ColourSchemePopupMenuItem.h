#pragma once

#include "gui/framework/ColourSchemeSelector.h"

#include <juce_audio_processors/juce_audio_processors.h>

class APVTS;

// The colour-theme row of the settings menu: the scheme swatches. A click stores the scheme
// in the instance's parameter tree and leaves the menu open; the editor follows the property.
class ColourSchemePopupMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    explicit ColourSchemePopupMenuItem (APVTS& state);

    void resized() override;
    void getIdealSize (int& width, int& height) override;

    ColourSchemeSelector& getSelector() noexcept { return selector; }

private:
    APVTS& state;
    ColourSchemeSelector selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSchemePopupMenuItem)
};
