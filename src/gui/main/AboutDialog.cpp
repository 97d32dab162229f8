/*
 * Builds a dialog with no buttons that shows a logo, four centred labels and a read-only credits
 * box, then stacks them from top to bottom inside the dialog's content area. The constructor hides
 * the base dialog's two buttons, loads and recolours the logo, styles the labels through one
 * shared helper, and makes the credits editor's background, outlines and highlight transparent so
 * that only its text shows. resized places each piece with a running cursor that never hands out
 * more height than remains, so a dialog that is too small cuts off the lower pieces instead of
 * overlapping them.
 */
#include "AboutDialog.h"

#include "BinaryData.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "processor/CorvalinAudioProcessor.h"

namespace
{
const char* const creditsText =
    "Rhythm, harmony and melody generator.\n"
    "\n"
    "Design, engine and interface: Vexo Audio.\n"
    "Built with JUCE.\n"
    "Fonts: Inter, Roboto, Open Sans and DSEG under their own licences.";

// Sets the text without notification so no label listener fires during construction, then adds the
// label as a visible child of parent.
void setUpLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                 const juce::Font& font, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
    parent.addAndMakeVisible (label);
}
} // namespace

// The compile-time date and time macros are joined, and then every double blank is collapsed into
// one, so a one-digit day reads with a single blank.
juce::String AboutDialog::getBuildText()
{
    // __DATE__ pads a one-digit day with a blank ("Dec  4 2026").
    return ("Built on " + juce::String (__DATE__) + " at " + juce::String (__TIME__)).replace ("  ", " ");
}

AboutDialog::AboutDialog (CorvalinAudioProcessor& p)
    : Dialog ("About", {}, {}), processor (p)
{
    // The base dialog is built with empty button texts, but both buttons still exist, so they are
    // hidden to keep them from showing or taking clicks.
    button1.setVisible (false);
    button2.setVisible (false);

    logo = juce::Drawable::createFromImageData (BinaryData::aboutLogo_svg, BinaryData::aboutLogo_svgSize);

    // The logo is null when the image data cannot be parsed, and every later use checks for that,
    // so the dialog still works without a logo.
    if (logo != nullptr)
    {
        // White in the drawing becomes the theme's foreground colour, so the logo follows the
        // colour scheme.
        logo->replaceColour (juce::Colours::white, style->getColour ("foregroundColour"));
        addAndMakeVisible (*logo);
    }

    const auto textColour = style->getColour ("dialogTextColour");
    setUpLabel (*this, productLabel, "Corvalin", fonts->bold17Font, textColour);
    // The version and notice use about 70 percent opacity and the build line about 50 percent, so
    // they read as secondary to the product name.
    setUpLabel (*this, versionLabel, "Version " + juce::String (JucePlugin_VersionString), fonts->regular13Font,
                textColour.withAlpha ((juce::uint8) 0xb2));
    setUpLabel (*this, buildLabel, getBuildText(), fonts->regular13Font, textColour.withAlpha ((juce::uint8) 0x80));
    setUpLabel (*this, noticeLabel, juce::CharPointer_UTF8 ("\xc2\xa9 2026 Vexo Audio. All rights reserved."),
                fonts->regular13Font, textColour.withAlpha ((juce::uint8) 0xb2));

    creditsEditor.setMultiLine (true, true);
    creditsEditor.setReadOnly (true);
    creditsEditor.setCaretVisible (false);
    // Return and Escape go on to the dialog and its overlay, which close the box.
    creditsEditor.setEscapeAndReturnKeysConsumed (false);
    creditsEditor.setFont (fonts->regular13Font);
    creditsEditor.setJustification (juce::Justification::centred);
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        creditsEditor.setColour (id, juce::Colours::transparentBlack);
    // This colour comes from the processor's parameter state through Style::getStateColour, while
    // the labels take their colour from the style member.
    const auto creditsColour = Style::getStateColour (processor.parameterState, "dialogTextEditorTextColour");
    creditsEditor.setColour (juce::TextEditor::textColourId, creditsColour);
    // Selected text keeps the same colour, so selecting credits text does not change how it looks.
    creditsEditor.setColour (juce::TextEditor::highlightedTextColourId, creditsColour);
    creditsEditor.setText (creditsText, false);
    // setFont only affects text added later, so the font is applied again after setText to cover
    // the credits already inserted.
    creditsEditor.applyFontToAllText (fonts->regular13Font);
    addAndMakeVisible (creditsEditor);

    setSize (320, 360);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::resized()
{
    Dialog::resized();

    // The inner area is inset by 2m on each side and by m at the top and bottom; both width and
    // remaining height are clamped at 0.
    const auto area = getContentArea();
    const int m = margin;
    const int x = area.getX() + 2 * m;
    const int w = juce::jmax (0, area.getWidth() - 4 * m);
    int y = area.getY() + m;
    int left = juce::jmax (0, area.getHeight() - 2 * m);

    // Each piece takes its height, or what is left of the inner area.
    auto take = [&] (int height)
    {
        // Example: with 30 px left, take (24) returns 24 and leaves 6, and a following take (25)
        // returns only 6 and leaves 0.
        const int taken = juce::jmin (height, left);
        const int top = y;
        y += taken;
        left -= taken;
        return std::pair<int, int> { top, taken };
    };

    // The logo keeps a 100 by 24 box centred horizontally; if its slot was cut short, the box
    // moves up by half the shortfall so it stays centred on what is left.
    const auto [logoTop, logoHeight] = take (24);
    if (logo != nullptr)
        logo->setTransformToFit (juce::Rectangle<int> (x + (w - 100) / 2, logoTop - (24 - logoHeight) / 2, 100, 24).toFloat(),
                                 juce::RectanglePlacement::centred);

    take (m);
    // The product label gets 25 px and the others 18 px, with a 2 px gap after each label and a
    // gap of m after the notice before the credits.
    for (auto* label : { &productLabel, &versionLabel, &buildLabel, &noticeLabel })
    {
        const auto [top, height] = take (label == &productLabel ? 25 : 18);
        label->setBounds (x, top, w, height);
        take (label == &noticeLabel ? m : 2);
    }

    // The credits editor takes all the remaining height, which may be 0.
    const auto [creditsTop, creditsHeight] = take (left);
    creditsEditor.setBounds (x, creditsTop, w, creditsHeight);
}
