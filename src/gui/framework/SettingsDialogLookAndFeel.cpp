/*
 * Draws a toggle's tick box as a circle outline, filling a smaller circle inside it when the
 * toggle is ticked or pressed. Margin, stroke width and inner reduction are read on each paint
 * from the LookAndFeel section of the shared Style tree, so that tree must be filled before the
 * first paint.
 */
#include "SettingsDialogLookAndFeel.h"

#include "Style.h"
#include "music/Identifiers.h"

void SettingsDialogLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                             bool ticked, bool isEnabled, bool, bool isDown)
{
    const auto section = Style::getInstance()->tree.getChildWithName (IDs::LookAndFeel);
    const auto margin = (float) (double) section.getProperty ("tickBoxMargin");
    // Margins are clamped so a narrow area gives an empty box rather than a negative size: w 20
    // with margin 3 gives a 14 wide box starting at x + 3.
    const juce::Rectangle<float> box (x + margin, y + margin, juce::jmax (0.0f, w - 2 * margin), juce::jmax (0.0f, h - 2 * margin));

    auto colour = component.findColour (juce::ToggleButton::textColourId);
    if (! isEnabled)
        colour = colour.withAlpha (0.5f);

    g.setColour (colour);
    g.drawEllipse (box, (float) (double) section.getProperty ("outlineThickness"));

    const auto r = (float) (double) section.getProperty ("tickedFillReduction");
    const juce::Rectangle<float> inner (box.getX() + r, box.getY() + r,
                                        juce::jmax (0.0f, box.getWidth() - 2 * r), juce::jmax (0.0f, box.getHeight() - 2 * r));
    // Pressed is checked before ticked. withAlpha replaces the alpha, so the disabled halving is
    // lost here: a transparency of 0.5 gives 127, and 2.0 gives 510, which is clamped to 255.
    if (isDown)
    {
        const auto transparency = (double) section.getProperty ("buttonDownTransparency");
        const auto alpha = (juce::uint8) juce::jlimit (0, 255, (int) (transparency * 255.0));
        g.setColour (colour.withAlpha (alpha));
        g.fillEllipse (inner);
    }
    else if (ticked)
    {
        g.setColour (colour);
        g.fillEllipse (inner);
    }
}
