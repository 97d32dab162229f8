/*
 * Builds the editor's dialog frame from the Style tree: the constructor sets up the title and up
 * to two buttons, resized stacks the title, a content band and the button row, and paint draws a
 * frosted or plain rounded frame. Button 2 always closes after its handler, and closing only acts
 * while the parent is a Dialog::Overlay. A custom traverser picks where the keyboard lands inside
 * the dialog.
 */
#include "Dialog.h"
#include "KeyboardFocusKeeper.h"

#include "DialogOverlay.h"
#include "Style.h"
#include "UIFonts.h"
#include "music/Identifiers.h"

namespace
{
// Property names in the Dialog section; the last three name the PopupMenu section and its frosted
// settings, which dialogs share with popup menus.
const juce::Identifier titleBarHeightKey { "titleBarHeight" };
const juce::Identifier minButtonWidthKey { "minButtonWidth" };
const juce::Identifier cornerSizeKey { "cornerSize" };
const juce::Identifier outlineThicknessKey { "outlineThickness" };
const juce::Identifier marginKey { "margin" };
const juce::Identifier rowHeightKey { "rowHeight" };
const juce::Identifier buttonHeightKey { "buttonHeight" };
const juce::Identifier largeLabelFontHeightKey { "largeLabelFontHeight" };
const juce::Identifier popupMenuSection { "PopupMenu" };
const juce::Identifier frostedOverlayOpacityKey { "frostedOverlayOpacity" };
const juce::Identifier frostedBlurRadiusKey { "frostedBlurRadius" };

// JUCE's Tab order, with the keys given to the dialog itself landing where getFirstKeyTarget says.
class DialogKeyTraverser : public juce::KeyboardFocusTraverser
{
public:
    explicit DialogKeyTraverser (Dialog& d) : dialog (d) {}

    // For the dialog itself only: with nothing focused, a subcomponent the window remembers gets
    // the keys back if canTakeKeysIn accepts it, then the first key target if accepted; nested
    // containers and all other cases use JUCE's default.
    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        if (parent == &dialog)
        {
            if (auto* peer = dialog.getPeer(); peer != nullptr && juce::Component::getCurrentlyFocusedComponent() == nullptr)
                if (auto* handedBack = peer->getLastFocusedSubcomponent(); KeyboardFocusKeeper::canTakeKeysIn (dialog, handedBack))
                    return handedBack;

            if (auto* first = dialog.getFirstKeyTarget(); KeyboardFocusKeeper::canTakeKeysIn (dialog, first))
                return first;
        }
        return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
    }

private:
    Dialog& dialog;
};
} // namespace

// Style and its sections are fetched before anything reads them; the three sizes are cached for
// resized. The title font height is a top-level style property, not one from the Dialog section.
Dialog::Dialog (const juce::String& title, const juce::String& text1, const juce::String& text2)
{
    titleLabel.setText (title, juce::dontSendNotification);
    style = Style::getInstance();
    fonts = UIFonts::getInstance();
    coloursSection = style->tree.getChildWithName (IDs::Colours);
    dialogSection = style->tree.getChildWithName (IDs::Dialog);
    margin = (int) dialogSection.getProperty (marginKey);
    rowHeight = (int) dialogSection.getProperty (rowHeightKey);
    buttonHeight = (int) dialogSection.getProperty (buttonHeightKey);

    addAndMakeVisible (titleLabel);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, style->getColour ("dialogTitleTextColour"));
    titleLabel.setFont (fonts->labelFont.withHeight ((float) (double) style->tree.getProperty (largeLabelFontHeightKey)));

    applyButtonColours (button1);
    applyButtonColours (button2);

    button1.setButtonText (text1);
    // Buttons never take the keyboard, so a click leaves the focus where it was.
    button1.setWantsKeyboardFocus (false);
    button1.onClick = [this]
    {
        if (! onButton1Clicked || onButton1Clicked())
            close();
    };
    addAndMakeVisible (button1);

    // button2 is only added when it has text; otherwise it stays invisible, which resized and the
    // overlay's Escape handling check.
    if (text2.isNotEmpty())
    {
        button2.setButtonText (text2);
        button2.setWantsKeyboardFocus (false);
        button2.onClick = [this]
        {
            if (onButton2Clicked)
                onButton2Clicked();
            close();
        };
        addAndMakeVisible (button2);
    }

    // As a focus container, Tab cycles among the dialog's own children through the traverser
    // below.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

Dialog::~Dialog() = default;

std::unique_ptr<juce::ComponentTraverser> Dialog::createKeyboardFocusTraverser()
{
    return std::make_unique<DialogKeyTraverser> (*this);
}

// Does nothing when the dialog is not inside an Overlay.
void Dialog::close()
{
    if (auto* overlay = dynamic_cast<Overlay*> (getParentComponent()))
        overlay->closeAsynchronously();
}

// Static, so it reads the Style singleton directly; on and off colours match, so a toggled button
// looks the same.
void Dialog::applyButtonColours (juce::Component& button)
{
    const auto background = Style::getInstance()->getColour ("dialogButtonBackgroundColour");
    const auto text = Style::getInstance()->getColour ("dialogButtonTextColour");
    const auto outline = Style::getInstance()->getColour ("dialogButtonOutlineColour");
    button.setColour (juce::TextButton::buttonColourId, background);
    button.setColour (juce::TextButton::buttonOnColourId, background);
    button.setColour (juce::TextButton::textColourOffId, text);
    button.setColour (juce::TextButton::textColourOnId, text);
    button.setColour (juce::ComboBox::outlineColourId, outline);
}

void Dialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Each size is clamped to what is left, so a dialog shorter than its title and margins gets 0
    // instead of negative heights.
    const int titleHeight = juce::jmin (h, (int) dialogSection.getProperty (titleBarHeightKey));
    titleLabel.setBounds (0, 1, w, titleHeight);

    const int top = juce::jmin (h - titleHeight, margin);
    int remaining = h - titleHeight - top;
    remaining -= juce::jmin (remaining, 2 * margin);

    // Each button is at most half the width less 1.5 margins, so two plus the margin between them
    // fit in w - 2 * margin.
    const int buttonWidth = juce::jmin ((int) dialogSection.getProperty (minButtonWidthKey),
                                        (int) (w * 0.5 - 1.5 * margin));
    const int contentTop = titleHeight + top;

    const bool firstVisible = button1.isVisible();
    const bool secondVisible = button2.isVisible();

    if (firstVisible || secondVisible)
    {
        const int rowHeightUsed = juce::jmin (remaining, buttonHeight);
        remaining -= rowHeightUsed;
        // Example: w 400, h 200, title 30, margin 10, buttonHeight 24, style width 100: remaining
        // is 140, then 116, so rowY = 156 with 2 * margin below; u = 210 and v = 95, so button1
        // sits at x 205 and button2 at x 95.
        const int rowY = contentTop + remaining + (rowHeightUsed - buttonHeight) / 2;
        const int u = 2 * buttonWidth + margin;
        const int v = (w - u) / 2;

        if (firstVisible && secondVisible)
        {
            const int firstWidth = juce::jmin (u, buttonWidth);
            button1.setBounds (v + u - firstWidth, rowY, firstWidth, buttonHeight);
            button2.setBounds (v, rowY, juce::jmin (u - firstWidth, buttonWidth), buttonHeight);
        }
        else
        {
            auto& only = firstVisible ? button1 : button2;
            const int width = juce::jmax (buttonWidth, 0);
            // A lone button is centred: with the numbers above, x = 95 + 105 - 50 = 150.
            only.setBounds (v + u / 2 - width / 2, rowY, width, buttonHeight);
        }
    }

    contentArea = { 0, contentTop, w, remaining };
}

void Dialog::paint (juce::Graphics& g)
{
    const auto inner = getLocalBounds().toFloat().reduced (2.0f).withWidth (juce::jmax (0.0f, getWidth() - 4.0f))
                                                                 .withHeight (juce::jmax (0.0f, getHeight() - 4.0f));
    const auto cornerSize = (float) (double) dialogSection.getProperty (cornerSizeKey);

    // Inside an Overlay the body is frosted only when the overlay has a snapshot; outside one it
    // gets a plain fill.
    if (auto* overlay = dynamic_cast<Overlay*> (getParentComponent()))
    {
        if (overlay->backgroundSnapshot.isValid())
            paintFrostedBackground (g, *overlay, inner, cornerSize);
    }
    else
    {
        g.setColour (style->getColour ("dialogBackgroundColour"));
        g.fillRoundedRectangle (inner, cornerSize);
    }

    const auto titleBarHeight = (float) (double) dialogSection.getProperty (titleBarHeightKey);
    juce::Path titleBar;
    titleBar.addRoundedRectangle (2.0f, 2.0f, inner.getWidth(), titleBarHeight, cornerSize, cornerSize,
                                  true, true, false, false);
    g.setColour (style->getColour ("dialogTitleBackgroundColour"));
    g.fillPath (titleBar);

    g.setColour (style->getColour ("dialogBorderColour"));
    g.drawRoundedRectangle (inner, cornerSize, (float) (double) dialogSection.getProperty (outlineThicknessKey));
}

// The overlay caches the blur, so repaints with the same bounds and radius reuse it.
void Dialog::paintFrostedBackground (juce::Graphics& g, Overlay& overlay, juce::Rectangle<float> inner, float cornerSize)
{
    const auto popupSection = style->tree.getChildWithName (popupMenuSection);
    const auto opacity = (double) popupSection.getProperty (frostedOverlayOpacityKey, 0.65);
    const auto radius = (int) popupSection.getProperty (frostedBlurRadiusKey, 24);

    const auto& blurred = overlay.getBlurredBackground (getBounds(), radius);

    juce::Path clip;
    clip.addRoundedRectangle (inner, cornerSize);
    // The clip is undone on return, so the title bar and border drawn next in paint are not cut by
    // it.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);

    if (blurred.isValid())
        g.drawImage (blurred, inner, juce::RectanglePlacement::stretchToFit);

    // Opacity 0.65 gives alpha 166; values outside 0 to 1 are clamped.
    const auto alpha = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (opacity * 255.0));
    g.setColour (style->getColour ("popupBackground").withAlpha (alpha));
    g.fillRect (inner);
}
