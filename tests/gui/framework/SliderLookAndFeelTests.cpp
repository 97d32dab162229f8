/*
 * Checks slider-related look-and-feels against the loaded style: ControlPanelLookAndFeel's slider
 * layout and disabled drawing, PitchSliderLookAndFeel's track, end bars, focus strength and cached
 * track pictures, SettingsMenuLookAndFeel's popup items, and TextInputSliderLookAndFeel's text
 * box. Layouts are compared as exact rectangles taken from a table of cases, and drawing is
 * checked by painting into a transparent image and reading pixels. The pitch slider tests paint
 * either through the look-and-feel directly or through the component with paintEntireComponent,
 * the latter at chosen pixel scales. They also count track picture renders to see exactly which
 * changes make the cache build new pictures.
 */
#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/DivisionPitchSlider.h"
#include "gui/framework/PitchSliderLookAndFeel.h"
#include "gui/framework/SettingsMenuLookAndFeel.h"
#include "gui/framework/StyleFixture.h"
#include "gui/framework/TextInputSliderLookAndFeel.h"
#include "gui/framework/UIFonts.h"

#include <gtest/gtest.h>

namespace
{
// The final true clears the image, so a pixel with nonzero alpha was drawn by the call under test.
juce::Image blankImage (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }
} // namespace

TEST (ControlPanelLookAndFeel, SliderLayoutCases)
{
    LoadedStyle loaded;   // margins 11 (from "11.5"), text box 50, text-box margin 4
    ControlPanelLookAndFeel lookAndFeel;

    using S = juce::Slider;
    // One layout expectation: style, text-box position and size go in, and the slider and text-box
    // rectangles come out, with {} standing for the empty rectangle when there is no text box.
    struct Case
    {
        S::SliderStyle style;
        S::TextEntryBoxPosition textBox;
        int w, h;
        juce::Rectangle<int> slider, box;
    };
    // Horizontal styles lose 11 px at each end, so 200 px gives 200 - 22 = 178 from x 11, and a 10
    // px slider clamps to width 0 instead of going negative. In the LinearHorizontal cases a text
    // box leaves 200 - 50 - 4 - 22 = 124 and sits at x 150 whether left or below was asked for.
    // TwoValueHorizontal and rotary sliders get no margin.
    const Case cases[] = {
        { S::LinearHorizontal,     S::NoTextBox,    200, 20,  { 11, 0, 178, 20 },  {} },
        { S::ThreeValueHorizontal, S::NoTextBox,    200, 20,  { 11, 0, 178, 20 },  {} },
        { S::LinearHorizontal,     S::NoTextBox,    10, 20,   { 11, 0, 0, 20 },    {} },
        { S::LinearVertical,       S::NoTextBox,    20, 100,  { 0, 11, 20, 78 },   {} },
        { S::TwoValueVertical,     S::NoTextBox,    20, 100,  { 0, 11, 20, 78 },   {} },
        { S::TwoValueHorizontal,   S::NoTextBox,    200, 20,  { 0, 0, 200, 20 },   {} },
        { S::RotaryHorizontalVerticalDrag, S::NoTextBox, 60, 60, { 0, 0, 60, 60 }, {} },
        { S::TwoValueVertical,     S::TextBoxBelow, 20, 100,  { 0, 11, 20, 24 },   { 0, 50, 20, 50 } },
        { S::TwoValueVertical,     S::TextBoxAbove, 20, 30,   { 0, 11, 20, 0 },    { 0, 0, 20, 30 } },
        { S::LinearHorizontal,     S::TextBoxLeft,  200, 20,  { 11, 0, 124, 20 },  { 150, 0, 50, 20 } },
        { S::LinearHorizontal,     S::TextBoxBelow, 200, 20,  { 11, 0, 124, 20 },  { 150, 0, 50, 20 } },
        { S::LinearVertical,       S::TextBoxAbove, 80, 100,  { 11, 0, 4, 100 },   { 30, 0, 50, 100 } },
        { S::RotaryHorizontalVerticalDrag, S::TextBoxRight, 30, 20, { 11, 0, 0, 20 }, { 0, 0, 30, 20 } },
    };

    // TwoValueVertical puts the box at the bottom and keeps 100 - 50 - 4 - 22 = 24 from y 11; at
    // 30 px high the box takes the whole height and the slider is 0 tall. The LinearVertical case
    // puts the box at the right, with 80 - 50 - 4 - 22 = 4 px left for the slider.
    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, c.textBox);
        slider.setSize (c.w, c.h);
        const auto layout = lookAndFeel.getSliderLayout (slider);
        // Streaming style, text box and size into the message names the failing case.
        EXPECT_EQ (layout.sliderBounds, c.slider) << c.style << " " << c.textBox << " " << c.w << "x" << c.h;
        EXPECT_EQ (layout.textBoxBounds, c.box) << c.style << " " << c.textBox << " " << c.w << "x" << c.h;
    }
}

TEST (ControlPanelLookAndFeel, DisabledSlidersDrawNoThumbAndNoArc)
{
    LoadedStyle loaded;
    ControlPanelLookAndFeel lookAndFeel;
    // The thumb colour is never set on the sliders here, so the expected value comes from the
    // look-and-feel rather than from the test.
    const auto thumbColour = juce::Colour (0xffb8bfcf);

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    linear.setSize (260, 20);
    linear.setColour (juce::Slider::trackColourId, juce::Colours::red);

    juce::Slider rotary (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    rotary.setSize (80, 80);
    rotary.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);

    for (bool enabled : { true, false })
    {
        linear.setEnabled (enabled);
        auto image = blankImage (260, 20);
        {
            juce::Graphics g (image);
            // Position 60 on a track running from 0 to 200 puts the thumb centre at x 60, while x
            // 40 lies on the value bar between the start and the thumb.
            lookAndFeel.drawLinearSlider (g, 0, 0, 200, 20, 60.0f, 0.0f, 200.0f, juce::Slider::LinearHorizontal, linear);
        }
        EXPECT_EQ (image.getPixelAt (60, 10) == thumbColour, enabled);
        EXPECT_EQ (image.getPixelAt (40, 10), juce::Colours::red);   // the value bar in both states

        rotary.setEnabled (enabled);
        auto knob = blankImage (80, 80);
        {
            juce::Graphics g (knob);
            // Position 1.0 with angles -2.4 to 2.4 draws the full arc, which passes through the
            // top point (40, 10); the outer ring on row 0 keeps a red channel of 255 in both
            // states.
            lookAndFeel.drawRotarySlider (g, 0, 0, 80, 80, 1.0f, -2.4f, 2.4f, rotary);
        }
        EXPECT_EQ (knob.getPixelAt (40, 10) == juce::Colours::red, enabled);  // top of the arc
        EXPECT_EQ (knob.getPixelAt (40, 0).getRed(), 255);                   // the ring is always there
    }
}

TEST (PitchSliderLookAndFeel, NarrowSlidersAndMissingSectionUseTheDefaults)
{
    LoadedStyle loaded;
    // Without the PitchSlider section the look-and-feel falls back to its defaults, and those are
    // what the checks below measure.
    loaded.style->tree.removeChild (loaded.section (IDs::PitchSlider), nullptr);
    PitchSliderLookAndFeel lookAndFeel;

    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setSize (8, 100);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::lime);

    auto image = blankImage (8, 100);
    {
        juce::Graphics g (image);
        // The thumb is drawn at position 80, and being as wide as the 8 px slider, it also covers
        // (1, 80) in lime.
        lookAndFeel.drawLinearSlider (g, 0, 0, 8, 100, 80.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
    }
    // Track a quarter of the width (2 px centred), alpha 0.4; end bars 8 high; thumb as wide as the
    // slider. The track and bars are copied from pictures, which may round a level away.
    EXPECT_NEAR (image.getPixelAt (4, 40).getAlpha(), 102, 1);
    // 102 is 0.4 x 255; the 2 px track is centred, so column 1 beside it stays empty.
    EXPECT_EQ (image.getPixelAt (1, 40).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (4, 4).getAlpha(), 102, 1);
    EXPECT_NEAR (image.getPixelAt (4, 10).getAlpha(), 102, 1);
    EXPECT_EQ (image.getPixelAt (1, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 80), juce::Colours::lime);
}

TEST (PitchSliderLookAndFeel, OnlyTabFocusStrengthensTheTrack)
{
    LoadedStyle loaded;   // track 3 wide, alpha 0.3, focused 0.6; thumb 10 x 4
    PitchSliderLookAndFeel lookAndFeel;

    // Re-exposes the focus handlers, so the test can call them with a chosen cause of focus
    // change.
    struct Slider : DivisionPitchSlider
    {
        using DivisionPitchSlider::focusGained;
        using DivisionPitchSlider::focusLost;
    } slider;
    slider.setSize (40, 100);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::lime);

    const auto trackAlpha = [&]
    {
        auto image = blankImage (40, 100);
        juce::Graphics g (image);
        lookAndFeel.drawLinearSlider (g, 0, 0, 40, 100, 80.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
        // A thumb 10 wide centred in 40 spans x 15 to 24, so x 17 is lime and x 13 just outside it
        // is clear.
        EXPECT_EQ (image.getPixelAt (17, 80), juce::Colours::lime);
        EXPECT_EQ (image.getPixelAt (13, 80).getAlpha(), 0);
        return (int) image.getPixelAt (20, 40).getAlpha();
    };

    // 77 and 153 are 0.3 and 0.6 of 255: only a tab-key focus raises the track, a mouse-click
    // focus leaves it at the base level, and losing focus brings it back down.
    EXPECT_EQ (trackAlpha(), 77);
    slider.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (trackAlpha(), 77);
    slider.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (trackAlpha(), 153);
    slider.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (trackAlpha(), 77);

    // A plain juce::Slider, which has no focus handling of its own here, is drawn with the base
    // track alpha.
    juce::Slider plain (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    plain.setSize (40, 100);
    plain.setColour (juce::Slider::trackColourId, juce::Colours::red);
    auto image = blankImage (40, 100);
    juce::Graphics g (image);
    lookAndFeel.drawLinearSlider (g, 0, 0, 40, 100, 80.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, plain);
    EXPECT_EQ (image.getPixelAt (20, 40).getAlpha(), 77);
}

TEST (PitchSliderLookAndFeel, TrackPicturesAreMadeAgainWhenWhatTheyShowChanges)
{
    LoadedStyle loaded;
    PitchSliderLookAndFeel lookAndFeel;
    struct Slider : DivisionPitchSlider
    {
        using DivisionPitchSlider::focusGained;
        using DivisionPitchSlider::focusLost;
    } slider;
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSize (20, 100);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);

    // Painted as a window paints it: through the component, at the given pixel scale.
    const auto paint = [&] (float scale = 1.0f)
    {
        // The image and transform are scaled together, so one component unit covers scale pixels,
        // as on a high-density display.
        auto image = blankImage (juce::roundToInt (20 * scale), juce::roundToInt (100 * scale));
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        slider.paintEntireComponent (g, true);
        return image;
    };
    // Reads the look-and-feel's running count of track pictures it has rendered.
    const auto made = [&] { return lookAndFeel.trackPictureRenders(); };

    const auto first = paint();
    const auto perLook = made(); // the track and the two end bars
    EXPECT_EQ (perLook, 3);
    paint();
    slider.setValue (0.8, juce::sendNotificationSync); // the thumb moves, the track stays
    paint();
    slider.dimming = 0.4f;                              // faded: the same picture, drawn fainter
    paint();
    // Across four paints, with a moved thumb and a changed dimming, only the first set of three
    // pictures was ever made.
    EXPECT_EQ (made(), 1 * perLook);

    slider.dimming = 1.0f;
    // From here on each change of colour, focus, size or pixel scale costs exactly one more set of
    // three pictures.
    slider.setColour (juce::Slider::trackColourId, juce::Colours::blue);
    const auto blue = paint();
    EXPECT_EQ (made(), 2 * perLook) << "a new colour";
    // Blue without red at the track centre shows the new picture uses the new colour rather than
    // the cached red one.
    EXPECT_GT (blue.getPixelAt (10, 50).getBlue(), 0);
    EXPECT_EQ (blue.getPixelAt (10, 50).getRed(), 0);
    slider.focusGained (juce::Component::focusChangedByTabKey);
    const auto focused = paint();
    EXPECT_EQ (made(), 3 * perLook) << "the stronger track of the keyboard focus";
    EXPECT_GT (focused.getPixelAt (10, 50).getAlpha(), blue.getPixelAt (10, 50).getAlpha());
    slider.setSize (20, 80);
    paint();
    EXPECT_EQ (made(), 4 * perLook) << "a new size";
    const auto large = paint (2.0f);
    EXPECT_EQ (made(), 5 * perLook) << "a new pixel scale";
    // At scale 2 the point (10, 50) maps to (20, 100), and its alpha matches the scale-1 track
    // drawn with the same focus.
    EXPECT_EQ (large.getPixelAt (20, 100).getAlpha(), focused.getPixelAt (10, 50).getAlpha()) << "the track at scale 2";
    EXPECT_EQ (large.getPixelAt (2, 155).getAlpha(), focused.getPixelAt (10, 50).getAlpha()) << "the bottom end bar at scale 2";

    // Back to a look painted before: its picture is still there.
    slider.setSize (20, 100);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
    slider.focusLost (juce::Component::focusChangedDirectly);
    // Red, unfocused, 100 tall and at scale 1 matches the first look, so this paint reuses its
    // cached pictures and the count stays where it was.
    const auto madeBefore = made();
    EXPECT_EQ (paint().getPixelAt (10, 50), first.getPixelAt (10, 50));
    EXPECT_EQ (made(), madeBefore);
    slider.setLookAndFeel (nullptr);
}

TEST (PitchSliderLookAndFeel, AFadedSliderLooksLikeTheSliderSeenThroughItsOpacity)
{
    LoadedStyle loaded;   // track alpha 0.3, thumb 10 x 4
    PitchSliderLookAndFeel lookAndFeel;
    DivisionPitchSlider slider;
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSize (12, 100);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::orange);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::orange);
    // An opaque background under each paint, so the faded result can be compared channel by
    // channel with the reference.
    const auto background = juce::Colour (0xff203040);

    for (const auto scale : { 1.0f, 1.5f })
        for (const auto value : { 0.0, 0.37, 0.5, 1.0 }) // the thumb over an end bar, the track, and between
        {
            // The thumb moves for each case without notifying listeners, and the same slider is
            // reused across every scale and value.
            slider.setValue (value, juce::dontSendNotification);
            const auto w = juce::roundToInt (12 * scale), h = juce::roundToInt (100 * scale);
            const auto paint = [&] (float dimming)
            {
                slider.dimming = dimming;
                juce::Image image (juce::Image::ARGB, w, h, true);
                juce::Graphics g (image);
                g.fillAll (background);
                g.addTransform (juce::AffineTransform::scale (scale));
                slider.paintEntireComponent (g, true);
                return image;
            };
            // What a component opacity of 0.4 shows: the slider at full strength laid over the
            // background at 0.4.
            juce::Image expected (juce::Image::ARGB, w, h, true);
            {
                // Painted alone on a transparent image, so the 0.4 opacity below applies to the
                // slider only and not to the background.
                juce::Image full (juce::Image::ARGB, w, h, true);
                {
                    juce::Graphics g (full);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    slider.dimming = 1.0f;
                    slider.paintEntireComponent (g, true);
                }
                juce::Graphics g (expected);
                g.fillAll (background);
                g.setOpacity (0.4f);
                g.drawImageAt (full, 0, 0);
            }
            const auto faded = paint (0.4f);
            const auto strong = paint (1.0f);
            // largest is the biggest channel difference from the reference; changed counts pixels
            // where dimming 0.4 differs from 1.0, so a dimming that had no effect would fail.
            int largest = 0, changed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const auto a = faded.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                    largest = juce::jmax (largest, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                          std::abs (a.getBlue() - b.getBlue()));
                    changed += strong.getPixelAt (x, y) != faded.getPixelAt (x, y) ? 1 : 0;
                }
            // Rounding, and where the thumb's soft edge meets the track, a few levels at most.
            EXPECT_LE (largest, 6) << scale << " " << value;
            EXPECT_GT (changed, 100) << "the faded slider is fainter";
        }
    slider.setLookAndFeel (nullptr);
}

TEST (SettingsMenuLookAndFeel, TickedItemsAreTintedAndHighlightPaintsOverTheTint)
{
    LoadedStyle loaded;
    SettingsMenuLookAndFeel lookAndFeel;

    // Pixel x 190 lies well to the right of the "Item" text, so it shows only the item's
    // background.
    const auto itemPixel = [&] (bool ticked, bool highlighted)
    {
        auto image = blankImage (200, 24);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, highlighted, ticked, false,
                                       "Item", {}, nullptr, nullptr);
        return image.getPixelAt (190, 12);
    };

    // Plain items draw no background at all, while ticked items get a translucent tint with alpha
    // 0x26.
    EXPECT_EQ (itemPixel (false, false).getAlpha(), 0);
    const auto tint = itemPixel (true, false);
    EXPECT_EQ (tint.getAlpha(), 0x26);
    EXPECT_NEAR (tint.getBlue(), 0x9f, 8);   // stored premultiplied, so the channels round
    // Highlighting paints an opaque colour over the whole item, covering the tint whether the item
    // is ticked or not.
    EXPECT_EQ (itemPixel (true, true).getARGB(), 0xffe29453u);
    EXPECT_EQ (itemPixel (false, true).getARGB(), 0xffe29453u);

    auto image = blankImage (100, 40);
    juce::Graphics g (image);
    // The menu background itself is fully opaque at its centre.
    lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 100, 40, juce::PopupMenu::Options());
    EXPECT_EQ (image.getPixelAt (50, 20).getARGB(), 0xff414652u);
}

TEST (TextInputSliderLookAndFeel, ShowsOnlyATransparentTextBox)
{
    LoadedStyle loaded;
    TextInputSliderLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::orange);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::blue);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSize (100, 24);

    auto image = blankImage (100, 24);
    {
        juce::Graphics g (image);
        // A full draw call with the thumb at the middle of the track.
        lookAndFeel.drawLinearSlider (g, 0, 0, 100, 24, 50.0f, 0.0f, 100.0f, juce::Slider::LinearHorizontal, slider);
    }
    // Sampling every 7th column along the middle row finds no ink, so this look-and-feel draws no
    // track and no thumb.
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ (image.getPixelAt (x, 12).getAlpha(), 0);

    // createSliderTextBox returns a new Label that the caller owns, so it is held in a unique_ptr.
    std::unique_ptr<juce::Label> box (lookAndFeel.createSliderTextBox (slider));
    EXPECT_EQ (box->getFont(), UIFonts::getInstance()->labelFont);
    // Text, outline and caret colours are copied from the slider's text-box colours, while both
    // backgrounds are transparent and the selection highlight has a fixed value.
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colours::orange);
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colours::blue);
    EXPECT_TRUE (box->findColour (juce::Label::backgroundColourId).isTransparent());
    EXPECT_TRUE (box->findColour (juce::TextEditor::backgroundColourId).isTransparent());
    EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId).getARGB(), 0x1a000000u);
    EXPECT_EQ (box->findColour (juce::CaretComponent::caretColourId), juce::Colours::orange);
    // Detaches the look-and-feel from the slider before the test returns.
    slider.setLookAndFeel (nullptr);
}
