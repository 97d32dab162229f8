/*
 * Checks how CustomLookAndFeel, ControlPanelLookAndFeel and HoverTextButton turn the loaded style
 * into colours, fonts, layouts and painted pixels. Each test builds a LoadedStyle first and the
 * look-and-feel after it, because the colour tables checked here follow the scheme that is active
 * when the look-and-feel is constructed. Drawing tests paint into a transparent image from
 * blankImage and probe single pixels, so any nonzero alpha was put there by the call under test.
 * Components that borrow a look-and-feel through setLookAndFeel are detached with nullptr at the
 * end of their test.
 */
#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/CustomLookAndFeel.h"
#include "gui/framework/HoverTextButton.h"
#include "gui/framework/StyleFixture.h"
#include "gui/framework/TestProcessor.h"
#include "gui/framework/UIFonts.h"

#include <gtest/gtest.h>

namespace
{
// The final true clears the image, so every pixel starts at alpha 0 and a drawn pixel can be told
// apart by alpha alone.
juce::Image blankImage (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

// Packs the pixel into one 0xAARRGGBB value, so a test can compare an exact colour, with 0 meaning
// the pixel was never drawn.
juce::uint32 argbAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }
} // namespace

TEST (CustomLookAndFeel, ColourTableFollowsTheSchemeAtConstruction)
{
    // The scheme is chosen before the look-and-feel exists, and every colour check below relies on
    // construction reading it.
    LoadedStyle loaded ("SlateBlue");
    CustomLookAndFeel lookAndFeel;

    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::arrowColourId).getARGB(), 0xff5c8feeu);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::trackColourId).getARGB(), 0xff5c8feeu);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff1c2026u);
    EXPECT_EQ (lookAndFeel.findColour (juce::TooltipWindow::backgroundColourId).getARGB(), 0xff546077u);
    // An outline colour of 0 is fully transparent, so combo boxes get no visible outline from this
    // table.
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::outlineColourId).getARGB(), 0u);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, 0)),
              UIFonts::getInstance()->mainRegularTypeface);

    // Switching the scheme on the live style leaves the existing instance's table as it was, as
    // the next check shows; only a look-and-feel built afterwards picks up the new scheme.
    loaded.style->setColourScheme ("BurntOrange");
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::arrowColourId).getARGB(), 0xff5c8feeu); // filled once
    CustomLookAndFeel rebuilt;
    EXPECT_EQ (rebuilt.findColour (juce::ComboBox::arrowColourId).getARGB(), 0xffe29453u);

    // Built after the switch, so its toggle text takes the same value that the rebuilt
    // CustomLookAndFeel gives the combo arrow under BurntOrange.
    ControlPanelLookAndFeel controlPanel;
    EXPECT_EQ (controlPanel.findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xff282a33u);
    EXPECT_EQ (controlPanel.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff282a33u);
    EXPECT_EQ (controlPanel.findColour (juce::ToggleButton::textColourId).getARGB(), 0xffe29453u);
}

TEST (CustomLookAndFeel, ButtonFontsFollowTheExactLightProperty)
{
    LoadedStyle loaded;
    CustomLookAndFeel lookAndFeel;
    const auto fonts = UIFonts::getInstance();

    juce::TextButton button;
    // With no "Font" property set, the button gets the bold tracked font; the height argument of
    // 20 does not change that.
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 20), fonts->bold13TrackedFont);
    // The exact lower-case value "light" selects the light font.
    button.getProperties().set ("Font", "light");
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 20), fonts->light13Font);
    // "Light" with a capital letter falls back to the bold tracked default, so the property
    // comparison is case-sensitive.
    button.getProperties().set ("Font", "Light");
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 20), fonts->bold13TrackedFont);
}

TEST (HoverTextButton, TextColourFollowsTheMouseUnlessToggledOn)
{
    LoadedStyle loaded;
    TestProcessor processor;
    // The scheme is set on the processor's own parameter state rather than on the style, so the
    // button takes its colours from the instance it is given.
    processor.parameters.state.setProperty (IDs::colourScheme, "SageGreen", nullptr);

    HoverTextButton button (processor.parameters, "Help", "tip");
    EXPECT_EQ (button.getButtonText(), "Help");
    EXPECT_EQ (button.getTooltip(), "tip");

    const auto off = button.findColour (juce::TextButton::textColourOffId);
    const auto on = button.findColour (juce::TextButton::textColourOnId);
    EXPECT_EQ (off.getARGB(), 0xff6bbf84u);     // "$PRIMARY" of the instance's scheme
    EXPECT_EQ (on.getARGB(), 0xffb8bfcfu);
    // A transparent button colour means the button paints no fill of its own.
    EXPECT_TRUE (button.findColour (juce::TextButton::buttonColourId).isTransparent());

    // A synthetic event aimed at the button itself; the hover handlers are called directly below,
    // so no real mouse or window is needed.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &button, &button, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
    button.mouseEnter (event);
    // Hovering replaces the off-state text colour with a different one, and leaving restores
    // exactly the earlier value.
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff454c5cu);
    button.mouseExit (event);
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), off);

    // With the toggle on, hovering must leave the on colour alone, so toggled text keeps its look
    // under the mouse.
    button.setToggleState (true, juce::dontSendNotification);
    button.mouseEnter (event);
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), on);
}

TEST (CustomLookAndFeel, HoverTextButtonHasNoBackgroundAndLeftAlignedText)
{
    LoadedStyle loaded;
    TestProcessor processor;
    CustomLookAndFeel lookAndFeel;

    HoverTextButton hover (processor.parameters, "Tab", {});
    juce::TextButton plain ("Tab");
    // Both buttons share one look-and-feel and the same 200 x 24 bounds, so any difference in text
    // position comes from the button type alone.
    for (auto* button : { static_cast<juce::TextButton*> (&hover), &plain })
    {
        button->setLookAndFeel (&lookAndFeel);
        button->setBounds (0, 0, 200, 24);
    }

    // Neither the up nor the down state leaves ink at the centre, even though a red colour is
    // passed in.
    for (bool down : { false, true })
    {
        auto image = blankImage (200, 24);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, hover, juce::Colours::red, true, down);
        EXPECT_EQ (argbAt (image, 100, 12), 0u);
    }

    // The first column with ink: near the left edge for the hover button, centred otherwise.
    const auto firstInkColumn = [&] (juce::TextButton& button)
    {
        auto image = blankImage (200, 24);
        juce::Graphics g (image);
        lookAndFeel.drawButtonText (g, button, false, false);
        // Scans column by column, so the result is the smallest x holding any ink; -1 means
        // nothing was drawn at all.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 24; ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return x;
        return -1;
    };
    EXPECT_GE (firstInkColumn (hover), 0);
    EXPECT_LT (firstInkColumn (hover), 20);
    // Centred text in a 200-wide button starts past x 70, while the hover button's text starts
    // within the first 20 px.
    EXPECT_GT (firstInkColumn (plain), 70);

    // Detaches the shared look-and-feel from both buttons before the test returns.
    hover.setLookAndFeel (nullptr);
    plain.setLookAndFeel (nullptr);
}

TEST (CustomLookAndFeel, ButtonStyleToggleOffDrawsOnlyItsOutline)
{
    LoadedStyle loaded;
    CustomLookAndFeel lookAndFeel;
    juce::ToggleButton toggle;
    toggle.setLookAndFeel (&lookAndFeel);
    // This property makes the toggle draw as a button-style toggle, with textColourId used as its
    // fill.
    toggle.getProperties().set ("buttonStyleToggle", true);
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::red);
    toggle.setBounds (0, 0, 60, 30);

    for (bool on : { false, true })
    {
        // Off leaves the interior at (4, 15) transparent and only the outline row at y 0 carries
        // ink; on fills the interior with the red text colour.
        toggle.setToggleState (on, juce::dontSendNotification);
        auto image = blankImage (60, 30);
        juce::Graphics g (image);
        lookAndFeel.drawToggleButton (g, toggle, false, false);
        EXPECT_EQ (argbAt (image, 4, 15), on ? 0xffff0000u : 0u) << on;       // interior, away from the text
        EXPECT_GT (image.getPixelAt (30, 0).getAlpha(), 0) << on;             // the outline
    }
    toggle.setLookAndFeel (nullptr);
}

TEST (CustomLookAndFeel, TickBoxFillsWhenTickedOrDown)
{
    LoadedStyle loaded;
    CustomLookAndFeel lookAndFeel;
    juce::ToggleButton toggle;

    const auto centreOf = [&] (bool ticked, bool down)
    {
        auto image = blankImage (20, 20);
        juce::Graphics g (image);
        // Only ticked and down vary between calls, with enabled kept true and highlighted false,
        // so the centre pixel shows the fill rules alone.
        lookAndFeel.drawTickBox (g, toggle, 0, 0, 20, 20, ticked, true, false, down);
        return image.getPixelAt (10, 10);
    };

    EXPECT_EQ (centreOf (false, false).getARGB(), 0xff282a33u);               // background only
    EXPECT_EQ (centreOf (true, false).getARGB(), 0xffe29453u);
    // Down: the fill at "buttonDownTransparency" (0.3) over the background, ticked or not.
    const auto down = centreOf (false, true);
    EXPECT_EQ (down, centreOf (true, true));
    // 77 is 0.3 x 255 = 76.5 rounded up; the expectation lays that fill over the background, and a
    // tolerance of 2 per channel absorbs rounding in the blend.
    const auto expected = juce::Colour (0xff282a33).overlaidWith (juce::Colour (0xffe29453).withAlpha ((juce::uint8) 77));
    EXPECT_NEAR (down.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (down.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (down.getBlue(), expected.getBlue(), 2);
}

TEST (CustomLookAndFeel, PopupMenuSeparatorSitsBelowTheMiddle)
{
    LoadedStyle loaded;
    CustomLookAndFeel lookAndFeel;
    auto image = blankImage (100, 10);
    juce::Graphics g (image);
    // The arguments mark the item as a separator and active; in this 10 px high area the line
    // lands on row 4 only.
    lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);

    for (int y = 0; y < 10; ++y)
        EXPECT_EQ (image.getPixelAt (50, y).getAlpha() > 0, y == 4) << y;
    // The line is inset from the left: x 2 on row 4 stays empty while the centre of that row has
    // ink.
    EXPECT_EQ (image.getPixelAt (2, 4).getAlpha(), 0);
}

TEST (CustomLookAndFeel, PopupBackgroundIsFrostedOnlyOverAVisibleBackdrop)
{
    LoadedStyle loaded;
    CustomLookAndFeel lookAndFeel;
    const auto opaque = juce::Colour (0xff1c2026);

    // Paints solid red, so any of it showing through the popup raises the red channel above that
    // of the opaque background.
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    } backdrop;
    backdrop.setBounds (0, 0, 300, 300);
    backdrop.setVisible (true);
    juce::Component popup;
    backdrop.addAndMakeVisible (popup);
    popup.setBounds (100, 100, 80, 60);

    const auto paintPopup = [&]
    {
        // The window is prepared before every paint, because the background drawn next depends on
        // what preparation found for this popup.
        lookAndFeel.preparePopupMenuWindow (popup);
        auto image = blankImage (80, 60);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 80, 60, juce::PopupMenu::Options());
        return image.getPixelAt (40, 30);
    };

    EXPECT_EQ (paintPopup(), opaque);                          // no backdrop set

    // Once a backdrop is set, the popup is frosted: the result stays fully opaque while its red
    // rises by more than 40.
    lookAndFeel.backdropComponent = &backdrop;
    const auto frosted = paintPopup();
    EXPECT_GT (frosted.getRed(), opaque.getRed() + 40);        // red shines through the overlay
    EXPECT_EQ (frosted.getAlpha(), 255);

    popup.setTopLeftPosition (400, 400);                       // wholly outside the snapshot
    EXPECT_EQ (paintPopup(), opaque);

    popup.setTopLeftPosition (100, 100);
    // A hidden backdrop, and after that one shrunk to zero size, each fall back to the plain
    // opaque colour.
    backdrop.setVisible (false);
    EXPECT_EQ (paintPopup(), opaque);
    backdrop.setVisible (true);
    backdrop.setSize (0, 0);
    EXPECT_EQ (paintPopup(), opaque);

    // Drawn without a fresh prepare after the zero-size case; the corner pixel stays transparent
    // because the background is clipped to a rounded shape.
    auto image = blankImage (80, 60);
    juce::Graphics g (image);
    lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 80, 60, juce::PopupMenu::Options());
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);          // rounded corner clipped
}

TEST (CustomLookAndFeel, ComboBoxInsideAChoicePropertyHasSquareCorners)
{
    LoadedStyle loaded;
    // A corner size of 8 is large enough that a rounded corner leaves pixel (0, 0) of the plain
    // combo box transparent.
    loaded.section (IDs::LookAndFeel).setProperty (IDs::cornerSize, 8, nullptr);
    CustomLookAndFeel lookAndFeel;

    juce::ComboBox plain;
    struct Choice : juce::ChoicePropertyComponent
    {
        Choice() : juce::ChoicePropertyComponent ("Choice") {}
        void setIndex (int) override {}
        int getIndex() const override { return 0; }
    } property;
    juce::ComboBox inner;
    // Added as a child but left hidden; having the ChoicePropertyComponent as parent is what
    // changes the corners in this test.
    property.addChildComponent (inner);

    for (auto* box : { &plain, &inner })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::white);
        auto image = blankImage (100, 24);
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, 100, 24, false, 0, 0, 0, 0, *box);
        // The corner pixel is fully opaque only for the box inside the property component, which
        // shows its corners are square.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() == 255, box == &inner);
    }
}

TEST (CustomLookAndFeel, AlertButtonsShareTheWidthInSlots)
{
    // A real alert window needs a window manager; the layout works on any component.
    LoadedStyle loaded;
    CustomLookAndFeel lookAndFeel;

    // Covers a wide and a narrow window with one or two buttons, so both the 130 px cap and slots
    // narrower than the cap are exercised.
    for (int width : { 400, 200 })
        for (int buttons : { 1, 2 })
        {
            juce::Component window;
            window.setSize (width, 150);
            juce::Label label;
            juce::TextButton first ("OK"), second ("Cancel");
            window.addAndMakeVisible (label);
            window.addAndMakeVisible (first);
            if (buttons == 2)
                window.addAndMakeVisible (second);

            lookAndFeel.layoutAlertWindowButtons (window, buttons == 2);

            // Expected layout: slots are width / buttons, each button is at most 130 wide, the row
            // spans width - 40 starting at x 20, and each button is centred in its slot after a 5
            // px offset. For 400 px and two buttons: slot 200, width 130, giving x 60 and x 240.
            const auto slot = width / buttons;
            const auto buttonWidth = juce::jmin (130, slot);
            const auto rowWidth = width - 40;
            for (int index = 0; index < buttons; ++index)
            {
                const auto& button = index == 0 ? first : second;
                // The last slot is cut to what is left of the row. For 200 px and two buttons:
                // slot 100, width 100, and the second slot keeps only 160 - 100 = 60 px, so x = 20
                // + 100 + 5 + (60 - 100) / 2 = 105.
                const auto rowSlot = juce::jmin (rowWidth - index * slot, slot);
                // Every button sits 51 px above the bottom edge, at y 99 in a 150 px window, and
                // is 27 px high.
                EXPECT_EQ (button.getBounds(),
                           juce::Rectangle<int> (20 + index * slot + 5 + (rowSlot - buttonWidth) / 2, 150 - 51, buttonWidth, 27))
                    << width << " " << buttons << " " << index;
            }
            // The layout gives the message label empty bounds.
            EXPECT_TRUE (label.getBounds().isEmpty());
        }
}
