/*
 * Implements the drawing and font rules of the editor's base look-and-feel. The constructor copies
 * named style colours into JUCE's colour table once, so later style edits do not reach those
 * entries. Every draw method instead reads corner sizes, thicknesses and the colours it fetches by
 * name from the style at each paint, so those follow the style on the next repaint. Text buttons
 * and toggle buttons share getButtonFont, so one "Font" property on a button changes the font on
 * either path. A HoverTextButton gets no background here and left-justified text.
 */
#include "gui/framework/CustomLookAndFeel.h"

#include "BinaryData.h"
#include "gui/framework/ColourAlpha.h"
#include "gui/framework/HoverTextButton.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "music/StyleIdentifiers.h"

#include <juce_audio_utils/juce_audio_utils.h>

// fonts and style are declared before the two sections, so style is already set when its tree is
// searched. A section missing from the tree gives an invalid ValueTree, and every property read
// from it later casts to 0.
CustomLookAndFeel::CustomLookAndFeel()
    : fonts (UIFonts::getInstance()),
      style (Style::getInstance()),
      coloursSection (style->tree.getChildWithName (IDs::Colours)),
      lookAndFeelSection (style->tree.getChildWithName (IDs::LookAndFeel))
{
    // Each call reads the style's colour at this moment. The table keeps these values until a new
    // look-and-feel is made.
    const auto styleColour = [this] (const juce::Identifier& key) { return style->getColour (key); };

    setColour (juce::ResizableWindow::backgroundColourId, styleColour (IDs::mainBackgroundColour));
    setColour (juce::Label::textColourId, styleColour (IDs::textColour));
    // The tooltip colours are fixed here and do not come from the style.
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour::fromString ("#ff546077"));
    setColour (juce::TooltipWindow::textColourId, juce::Colours::white);
    setColour (juce::BubbleComponent::backgroundColourId, styleColour (IDs::buttonBackgroundColour));
    setColour (juce::CaretComponent::caretColourId, styleColour (IDs::textGrey));
    setColour (juce::ComboBox::backgroundColourId, styleColour (IDs::comboBoxBackgroundColour));
    setColour (juce::ComboBox::arrowColourId, styleColour (IDs::highlightedBackgroundColour));
    // drawButtonBackground also strokes button outlines with this id, so plain and connected
    // buttons show no outline unless a component sets its own colour.
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::textColourId, styleColour (IDs::textColour));
    setColour (juce::PopupMenu::backgroundColourId, styleColour (IDs::popupBackground));
    setColour (juce::PopupMenu::textColourId, styleColour (IDs::popupTextColour));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, styleColour (IDs::highlightedBackgroundColour));
    setColour (juce::PopupMenu::highlightedTextColourId, styleColour (IDs::highlightedTextColour));
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ListBox::outlineColourId, styleColour (IDs::rowBackground));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxBackgroundColourId, styleColour (IDs::controlPanelBackground));
    setColour (juce::Slider::textBoxTextColourId, styleColour (IDs::textBlue));
    setColour (juce::Slider::backgroundColourId, styleColour (IDs::mainBackgroundColour));
    setColour (juce::Slider::thumbColourId, styleColour (IDs::highlightedBackgroundColour));
    setColour (juce::Slider::trackColourId, styleColour (IDs::sliderTrackColour));
    setColour (juce::Slider::rotarySliderFillColourId, styleColour (IDs::rotarySliderFillColour));
    setColour (juce::TableHeaderComponent::textColourId, styleColour (IDs::textBlue));
    setColour (juce::TableHeaderComponent::backgroundColourId, styleColour (IDs::keyboardRangeColour));
    setColour (juce::TextButton::buttonColourId, styleColour (IDs::buttonBackgroundColour));
    setColour (juce::TextButton::textColourOffId, styleColour (IDs::textColour));
    setColour (juce::TextButton::buttonOnColourId, styleColour (IDs::highlightedBackgroundColour));
    // Toggled-on text uses the main background colour over the highlighted "on" fill.
    // drawToggleButton uses the same id for the text of a ticked button-style toggle.
    setColour (juce::TextButton::textColourOnId, styleColour (IDs::mainBackgroundColour));
    setColour (juce::TextEditor::backgroundColourId, styleColour (IDs::rowBackground));
    setColour (juce::TextEditor::textColourId, styleColour (IDs::textColour));
    setColour (juce::ToggleButton::textColourId, styleColour (IDs::textBlue));
    setColour (juce::ScrollBar::thumbColourId, styleColour (IDs::scrollbarColour));
    // Both the key-down overlay and the mouse-over overlay take the same style colour.
    setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, styleColour (IDs::midiKeyboardKeyDownOverlayColour));
    setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, styleColour (IDs::midiKeyboardKeyDownOverlayColour));
}

// The embedded face stands in for the default sans-serif font. Not set through
// setDefaultSansSerifTypeface, which empties JUCE's process-wide typeface cache each time a
// look-and-feel is made.
juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only the default sans-serif name is swapped. Bold picks the medium face and anything else
    // the regular face. Other typeface names go to LookAndFeel_V4 unchanged.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return font.isBold() ? fonts->mainMediumTypeface : fonts->mainRegularTypeface;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

juce::Font CustomLookAndFeel::getButtonFont (const juce::Button& button) const
{
    // getVarPointer gives null when the button has no "Font" property. That case, and any value
    // other than "light", falls through to the bold tracked font.
    const auto* entry = button.getProperties().getVarPointer ("Font");
    if (entry != nullptr && entry->toString() == "light")
        return fonts->light13Font;
    return fonts->bold13TrackedFont;
}

void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A HoverTextButton paints no background at all. Only its text is drawn, in drawButtonText.
    if (dynamic_cast<HoverTextButton*> (&button) != nullptr)
        return;

    const auto cornerSize = (float) lookAndFeelSection.getProperty (IDs::cornerSize);
    // The half-pixel inset keeps the one-pixel outline stroke on pixel centres inside the button.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);

    // A button inside an AlertWindow ignores backgroundColour and its hover and down states. It
    // always uses the two alert colours from the style.
    if (dynamic_cast<juce::AlertWindow*> (button.getParentComponent()) != nullptr)
    {
        g.setColour (style->getColour (IDs::alertWindowButtonBackgroundColour));
        g.fillRoundedRectangle (bounds, cornerSize);
        g.setColour (style->getColour (IDs::alertWindowButtonBorderColour));
        g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
        return;
    }

    auto colour = backgroundColour;
    // The down state takes precedence over the highlighted state. It shifts the colour four times
    // as far (0.2 against 0.05).
    if (shouldDrawButtonAsDown)
        colour = colour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.contrasting (0.05f);

    const auto outline = button.findColour (juce::ComboBox::outlineColourId);

    // A corner stays rounded only when neither side that meets there is connected. For example, a
    // button connected on the left alone gets square top-left and bottom-left corners and round
    // corners on the right.
    if (button.isConnectedOnLeft() || button.isConnectedOnRight() || button.isConnectedOnTop() || button.isConnectedOnBottom())
    {
        const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
        const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerSize, cornerSize,
                                  ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
        g.setColour (colour);
        g.fillPath (path);
        g.setColour (outline);
        g.strokePath (path, juce::PathStrokeType (1.0f));
        return;
    }

    g.setColour (colour);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    return getButtonFont (button);
}

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The font height drives the side indents below, so a change to getButtonFont also moves the
    // text.
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto width = button.getWidth(), height = button.getHeight();
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // Worked case: a 100 x 24 unconnected button with a font of height 13 gives yIndent = min(4,
    // 7) = 4. cornerSize is 12 and fontHeight is 8, so each indent is min(8, 2 + 6) = 8. The text
    // gets 84 x 16 pixels. A connected side divides by 4 instead, which gives 2 + 3 = 5.
    const auto cornerSize = juce::jmin (height, width) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // When the indents use up the whole width, no text is drawn.
    if (textWidth <= 0)
        return;

    const auto justification = dynamic_cast<HoverTextButton*> (&button) != nullptr ? juce::Justification::centredLeft
                                                                                  : juce::Justification::centred;
    // Text is fitted into at most two lines.
    g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - 2 * yIndent, justification, 2);
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto opacity = button.isEnabled() ? 1.0f : 0.5f;

    // A true "buttonStyleToggle" property draws the toggle as a framed button. The outline is
    // always drawn, and the frame is filled only when toggled on. The text uses textColourOnId
    // when on and the frame colour when off. When the toggle is disabled, only the text is faded.
    if (const auto* flag = button.getProperties().getVarPointer ("buttonStyleToggle"); flag != nullptr && (bool) *flag)
    {
        const auto cornerSize = (float) lookAndFeelSection.getProperty (IDs::cornerSize);
        const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
        const auto frameColour = button.findColour (juce::ToggleButton::textColourId);

        g.setColour (frameColour);
        if (button.getToggleState())
            g.fillRoundedRectangle (bounds, cornerSize);
        g.drawRoundedRectangle (bounds, cornerSize, (float) lookAndFeelSection.getProperty (IDs::outlineThickness));

        g.setFont (getButtonFont (button));
        const auto textColour = button.getToggleState() ? button.findColour (juce::TextButton::textColourOnId) : frameColour;
        g.setColour (textColour.withMultipliedAlpha (opacity));
        g.drawText (button.getButtonText(), bounds, juce::Justification::centred, true);
        return;
    }

    // The font is capped at 15 and the tick box is 1.1 times the font size. For a button 16 high
    // the font is 12 and the box 13.2, placed at y = 1.4 so it sits centred. The text then starts
    // at 13 + 10 = 23 pixels from the left.
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 0.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (opacity));
    g.setFont (getButtonFont (button).withHeight (fontSize));
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 10);
}

// The tick box is drawn as a circle, and the enabled and highlighted arguments are not used. The
// TickBox section sets the inset, the border thickness and the inner fill inset.
void CustomLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                     bool ticked, bool, bool, bool shouldDrawButtonAsDown)
{
    const auto tickBox = style->tree.getChildWithName (IDs::TickBox);
    const auto reduction = (float) tickBox.getProperty (IDs::reduction);

    // The inset applies on each side. The size is clamped at 0 so that a large reduction cannot
    // give a negative rectangle.
    const juce::Rectangle<float> r (x + reduction, y + reduction,
                                    juce::jmax (0.0f, w - 2.0f * reduction), juce::jmax (0.0f, h - 2.0f * reduction));

    g.setColour (style->getColour (IDs::tickBoxBackgroundColour));
    g.fillEllipse (r);
    g.setColour (style->getColour (IDs::tickBoxBorderColour));
    g.drawEllipse (r, (float) tickBox.getProperty (IDs::borderThickness));

    auto fill = style->getColour (IDs::tickBoxFillColour);
    // Pressing shows the fill with buttonDownTransparency whether or not the box is ticked.
    // Otherwise the fill is drawn only when ticked.
    if (shouldDrawButtonAsDown)
        fill = withOpacity (fill, (double) lookAndFeelSection.getProperty (IDs::buttonDownTransparency));
    else if (! ticked)
        return;

    g.setColour (fill);
    g.fillEllipse (r.reduced ((float) tickBox.getProperty (IDs::fillReduction)));
}

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    // Combo boxes inside a ChoicePropertyComponent get square corners, and all others take the
    // style's cornerSize.
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr
                                ? 0.0f
                                : (float) lookAndFeelSection.getProperty (IDs::cornerSize);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, cornerSize,
                            (float) lookAndFeelSection.getProperty (IDs::outlineThickness));

    // The arrow is a 14-pixel-wide chevron ending 13 pixels from the right edge. Its midY comes
    // from integer division, so odd heights round down.
    const auto midY = (float) (height / 2);
    juce::Path arrow;
    arrow.startNewSubPath ((float) width - 27.0f, midY - 2.0f);
    arrow.lineTo ((float) width - 20.0f, midY + 3.0f);
    arrow.lineTo ((float) width - 13.0f, midY - 2.0f);

    // A disabled box draws the arrow with a much lower alpha than an enabled one.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha ((juce::uint8) (box.isEnabled() ? 0xe6 : 0x33)));
    g.strokePath (arrow, juce::PathStrokeType (1.0f));
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return fonts->bold13Font;
}

juce::PopupMenu::Options CustomLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    // The popup always gets a parent component: the editor's chosen one when set, or else the
    // box's top-level component.
    auto* parent = popupParentComponent != nullptr ? popupParentComponent : box.getTopLevelComponent();

    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withInitiallySelectedItem (box.getSelectedId())
        .withStandardItemHeight ((int) (fonts->bold13Font.getHeight() * 1.6f))
        .withParentComponent (parent);
}

void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Labels use rowCornerSize, not cornerSize.
    const auto cornerSize = (float) lookAndFeelSection.getProperty (IDs::rowCornerSize);
    const auto bounds = label.getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (bounds, cornerSize);

    // The text is drawn only while the label is not being edited.
    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
}

juce::Label* CustomLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The text box from LookAndFeel_V4 is kept, and only its font is replaced.
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (fonts->bold13Font);
    return box;
}

// Resizable frames draw nothing.
void CustomLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}

juce::Button* CustomLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // The drawable is parsed from embedded SVG data.
    const auto makeButton = [] (const char* name, const char* data, int size)
    {
        auto* button = new juce::DrawableButton (name, juce::DrawableButton::ImageFitted);
        const auto image = juce::Drawable::createFromImageData (data, (size_t) size);
        button->setImages (image.get());
        return button;
    };

    if (buttonType == juce::DocumentWindow::closeButton)
        return makeButton ("close", BinaryData::closeButton_svg, BinaryData::closeButton_svgSize);

    if (buttonType == juce::DocumentWindow::minimiseButton)
        return makeButton ("minimise", BinaryData::minimiseButton_svg, BinaryData::minimiseButton_svgSize);

    // Every other button type, such as maximise, uses LookAndFeel_V4's buttons.
    return juce::LookAndFeel_V4::createDocumentWindowButton (buttonType);
}

// Call-out boxes draw no background and have no border or corner rounding, so their content fills
// the whole box.
void CustomLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) {}

int CustomLookAndFeel::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}

float CustomLookAndFeel::getCallOutBoxCornerSize (const juce::CallOutBox&)
{
    return 0.0f;
}
