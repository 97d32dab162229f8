/*
 * Paints a label as a box whose top-right corner is cut off diagonally. It is filled with the
 * scheme's panel colour and lettered in the main background colour, or outlined and lettered in
 * the panel colour. Sizes come from the style tree and colours from the parameter state, both read
 * on every paint.
 */
#include "OutlineLabel.h"

#include "Style.h"
#include "UIFonts.h"
#include "music/Identifiers.h"
#include "processor/APVTS.h"

OutlineLabel::OutlineLabel (const juce::String& componentName, const juce::String& text, APVTS& s)
    : juce::Label (componentName, text), fonts (UIFonts::getInstance()), state (s)
{
}

juce::String OutlineLabel::getStatusMessage() const
{
    return "Shows all notes in the current *harmony (chord)*";
}

void OutlineLabel::paint (juce::Graphics& g)
{
    const auto styleTree = Style::getInstance()->tree;
    const auto mainSection = styleTree.getChildWithName (IDs::MainComponent);
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // An outline sits half a pixel inside the bounds so a stroke centred on the edges is not half
    // clipped; the jmax keeps a tiny component from getting a negative size.
    const auto box = filled ? juce::Rectangle<float> (0.0f, 0.0f, w, h)
                            : juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    const auto cut = (float) (double) mainSection.getProperty ("cornerCutSize");

    juce::Path outline;
    // With w 100, h 20 and cut 6, a filled box runs (0,20), (0,0), (94,0), (100,6), (100,20) and
    // closes down the left edge.
    outline.startNewSubPath (box.getBottomLeft());
    outline.lineTo (box.getTopLeft());
    outline.lineTo (box.getRight() - cut, box.getY());
    outline.lineTo (box.getRight(), box.getY() + cut);
    outline.lineTo (box.getBottomRight());
    outline.closeSubPath();

    const auto panel = Style::getStateColour (state, "controlPanelBackground");
    g.setColour (panel);
    if (filled)
    {
        g.fillPath (outline);
    }
    else
    {
        const auto thickness = (float) (double) styleTree.getChildWithName (IDs::LookAndFeel).getProperty ("outlineThickness");
        g.strokePath (outline, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    const int m = (int) mainSection.getProperty ("outlineLabelMargin");
    g.setFont (fonts->bold13Font);
    g.setColour (filled ? Style::getStateColour (state, "mainBackgroundColour") : panel);
    // The text area loses the margin at both sides, clamped at zero width, and long text is cut to
    // fit.
    g.drawText (getText(), juce::Rectangle<int> (m, 0, juce::jmax (0, getWidth() - 2 * m), getHeight()),
                juce::Justification::centredLeft, true);
}
