#include "TuningPopupMenuItem.h"

#include "TogglePopupMenuItem.h"

TuningPopupMenuItem::TuningPopupMenuItem (const juce::String& itemLabel, const juce::String& itemDescription,
                                          bool isTicked)
    : juce::PopupMenu::CustomComponent (true), label (itemLabel), description (itemDescription), ticked (isTicked)
{
    setName (label);
    // The menu takes its clicks from the row around this one: a click kept here would reach the
    // menu only through its 20 Hz poll of the buttons, which misses a quick tap.
    setInterceptsMouseClicks (false, false);
}

void TuningPopupMenuItem::paint (juce::Graphics& g)
{
    // JUCE has no highlight callback for custom rows; the highlight shows up here first.
    if (const bool highlighted = isItemHighlighted(); highlighted != wasHighlighted)
    {
        wasHighlighted = highlighted;

        if (highlighted && onHighlighted)
            onHighlighted (*this);
    }

    const auto textColour = paintCustomMenuRowBackground (g, *this);
    g.setColour (textColour);
    g.setFont (getLookAndFeel().getPopupMenuFont());

    const int w = getWidth();
    const int h = getHeight();
    int textX = 5;
    int textWidth = juce::jmax (0, w - 10);

    if (ticked)
    {
        const float b = (float) juce::jmin (w - 10, 20);
        juce::Path tick;
        tick.startNewSubPath (b / 2.0f + 1.0f, (float) h / 2.0f);
        tick.lineTo (b / 2.0f + 4.0f, (float) h / 2.0f + 3.0f);
        tick.lineTo (b / 2.0f + 9.0f, (float) h / 2.0f - 3.0f);
        g.strokePath (tick, juce::PathStrokeType (2.0f));
        textX += (int) b;
        textWidth = juce::jmax (0, textWidth - (int) b);
    }

    g.drawFittedText (label, textX, 0, textWidth, h, juce::Justification::centredLeft, 1);
}

void TuningPopupMenuItem::getIdealSize (int& width, int& height)
{
    // Room for the tick box as well, so that ticking a row never squeezes its label.
    width = getCustomMenuRowTextWidth (*this, label) + 50;
    height = 25;
}
