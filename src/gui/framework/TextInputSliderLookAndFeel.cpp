/*
 * Draws a slider as only its text box: the track is not painted, and the box gets a rounded
 * outline with transparent backgrounds in the slider's outline and text colours. These colours are
 * set on the label and on its text editor, so the box looks the same whether shown or being
 * edited.
 */
#include "gui/framework/TextInputSliderLookAndFeel.h"

#include "gui/framework/UIFonts.h"

void TextInputSliderLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::outlineColourId));
    // Inset by half a pixel so the stroke stays inside the label. jmax keeps the size from going
    // negative for empty labels.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) label.getWidth() - 1.0f),
                            juce::jmax (0.0f, (float) label.getHeight() - 1.0f), cornerSize, outlineThickness);
    // The base class draws the text after the outline, so the text is painted over it.
    juce::LookAndFeel_V4::drawLabel (g, label);
}

// Left empty so that no track or thumb is drawn.
void TextInputSliderLookAndFeel::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                                   juce::Slider::SliderStyle, juce::Slider&)
{
}

juce::Label* TextInputSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (UIFonts::getInstance()->labelFont);

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    // The edit-mode colours repeat the normal ones, so opening the editor changes nothing visible.
    box->setColour (juce::Label::outlineColourId, outline);
    box->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    box->setColour (juce::Label::textColourId, text);
    box->setColour (juce::Label::outlineWhenEditingColourId, outline);
    box->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    box->setColour (juce::Label::textWhenEditingColourId, text);
    box->setColour (juce::TextEditor::textColourId, text);
    box->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::highlightedTextColourId, text);
    box->setColour (juce::TextEditor::highlightColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x1a));
    // The editor's own outline is made transparent so that it does not draw over the label's
    // rounded one.
    box->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    box->setColour (juce::CaretComponent::caretColourId, text);
    return box;
}
