#pragma once

#include "gui/framework/EmbeddedDocuments.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "music/StyleIdentifiers.h"

// Fills the process-wide Style and GridColours from the embedded documents the way the editor
// does (BurntOrange first, then the wanted scheme) and holds them for the test's lifetime.
struct LoadedStyle
{
    explicit LoadedStyle (const juce::String& scheme = "BurntOrange")
    {
        style->tree = document.getChildWithName (IDs::Style);
        const auto burntOrange = style->tree.getChildWithName (IDs::ColourSchemes)
                                            .getChildWithName (IDs::BurntOrange);
        if (burntOrange.isValid())
            style->loadColourScheme (burntOrange);

        gridColours->tree = parseGridColoursDocument();
        style->setColourScheme (scheme);
    }

    juce::ValueTree section (const juce::Identifier& name) const { return style->tree.getChildWithName (name); }

    juce::ValueTree document = parseStyleDocument();
    std::shared_ptr<Style> style = Style::getInstance();
    std::shared_ptr<GridColours> gridColours = GridColours::getInstance();
};
