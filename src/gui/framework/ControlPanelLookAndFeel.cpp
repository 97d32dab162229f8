/*
 * Draws the control-panel sliders from metrics in lookAndFeelSection and colours from the shared
 * style. getSliderLayout splits each slider into track and text box, and drawLinearSlider and
 * drawRotarySlider call it again to draw inside those same bounds instead of using the x, y, width
 * and height they are passed. A linear slider is a rounded track, a filled bar and one or two
 * round thumbs. A rotary knob is a filled ring with a value arc from the start angle, plus either
 * a position dot or a centre disc. A slider without a text box gets its value painted inside it by
 * drawValueText.
 */
#include "gui/framework/ControlPanelLookAndFeel.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "music/StyleIdentifiers.h"

#include <cmath>

namespace
{
// True for the two-thumb styles, whose bar spans between the lower and upper thumbs.
bool isTwoValue (juce::Slider::SliderStyle s)
{
    return s == juce::Slider::TwoValueHorizontal || s == juce::Slider::TwoValueVertical;
}

// Clamps sizes so that a slider smaller than its margins yields empty rather than negative
// rectangles.
float atLeastZero (float v) { return juce::jmax (0.0f, v); }
int atLeastZero (int v) { return juce::jmax (0, v); }
} // namespace

ControlPanelLookAndFeel::ControlPanelLookAndFeel()
{
    // Colours are read from the style once, at construction, and stored in this look-and-feel's
    // colour table.
    const auto background = style->getColour (IDs::controlPanelBackground);
    const auto foreground = style->getColour (IDs::controlPanelForeground);

    setColour (juce::Label::textColourId, style->getColour (IDs::textColour));
    setColour (juce::ComboBox::backgroundColourId, background);
    setColour (juce::ComboBox::arrowColourId, foreground);
    setColour (juce::ComboBox::outlineColourId, foreground);
    setColour (juce::ComboBox::textColourId, foreground);
    setColour (juce::Slider::textBoxTextColourId, foreground);
    setColour (juce::TextButton::buttonColourId, background);
    setColour (juce::TextButton::textColourOffId, foreground);
    setColour (juce::TextButton::buttonOnColourId, foreground);
    setColour (juce::TextButton::textColourOnId, background);
    setColour (juce::ToggleButton::textColourId, foreground);
}

juce::Slider::SliderLayout ControlPanelLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Metrics are read as ints, and a missing key gives a void var, which converts to 0.
    const auto metric = [this] (const juce::Identifier& key) { return (int) lookAndFeelSection.getProperty (key); };
    const auto w = atLeastZero (slider.getWidth()), h = atLeastZero (slider.getHeight());
    const auto sliderStyle = slider.getSliderStyle();
    const auto horizontalMargin = metric (IDs::linearSliderHorizontalMargin);
    const auto verticalMargin = metric (IDs::linearSliderVerticalMargin);
    const auto textBoxWidth = metric (IDs::sliderTextBoxWidth);
    const auto textBoxMargin = metric (IDs::linearSliderTextBoxMargin);

    juce::Slider::SliderLayout layout;

    // Without a text box, only the margin along the track's direction is taken off. For example, a
    // horizontal slider 200 by 20 with margin 10 gets a track from x 10 that is 180 wide. Styles
    // not listed keep the full bounds.
    if (slider.getTextBoxPosition() == juce::Slider::NoTextBox)
    {
        if (sliderStyle == juce::Slider::LinearHorizontal || sliderStyle == juce::Slider::ThreeValueHorizontal)
            layout.sliderBounds = { horizontalMargin, 0, atLeastZero (w - 2 * horizontalMargin), h };
        else if (sliderStyle == juce::Slider::LinearVertical || sliderStyle == juce::Slider::TwoValueVertical)
            layout.sliderBounds = { 0, verticalMargin, w, atLeastZero (h - 2 * verticalMargin) };
        else
            layout.sliderBounds = { 0, 0, w, h };
        return layout;
    }

    // A two-value vertical slider keeps its text box along the bottom, at most textBoxWidth tall.
    // Every other style puts the box at the right.
    if (sliderStyle == juce::Slider::TwoValueVertical)
    {
        const auto tb = juce::jmin (h, textBoxWidth);
        layout.textBoxBounds = { 0, h - tb, w, tb };
        // For example, h 200, textBoxWidth 40, textBoxMargin 5 and verticalMargin 8 give a box at
        // y 160 and a track from y 8 that is (200 - 40 - 5) - 16 = 139 tall.
        layout.sliderBounds = { 0, verticalMargin, w, atLeastZero (atLeastZero (h - tb - textBoxMargin) - 2 * verticalMargin) };
        return layout;
    }

    // For example, w 200, textBoxWidth 60, textBoxMargin 4 and horizontalMargin 10 give a box at x
    // 140, 60 wide, and a track from x 10 that is (200 - 60 - 4) - 20 = 116 wide.
    const auto tb = juce::jmin (w, textBoxWidth);
    layout.textBoxBounds = { w - tb, 0, tb, h };
    layout.sliderBounds = { horizontalMargin, 0, atLeastZero (atLeastZero (w - tb - textBoxMargin) - 2 * horizontalMargin), h };
    return layout;
}

void ControlPanelLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                juce::Slider::SliderStyle sliderStyle, juce::Slider& slider)
{
    const auto metric = [this] (const juce::Identifier& key) { return (float) lookAndFeelSection.getProperty (key); };
    // The track comes from the layout rather than from the x, y, width and height arguments, so
    // the drawing matches getSliderLayout's split with the text box.
    const auto bounds = getSliderLayout (slider).sliderBounds.toFloat();
    // Inset by one pixel on each side before the track is grown along its length.
    const juce::Rectangle<float> inner (bounds.getX() + 1.0f, bounds.getY() + 1.0f,
                                        atLeastZero (bounds.getWidth() - 2.0f), atLeastZero (bounds.getHeight() - 2.0f));
    const auto fill = slider.findColour (juce::Slider::trackColourId);
    const auto hm = metric (IDs::linearSliderHorizontalMargin);
    const auto twoValueVertical = sliderStyle == juce::Slider::TwoValueVertical;

    juce::Rectangle<float> track;
    float corner;
    if (twoValueVertical)
    {
        // The vertical two-value track grows by the horizontal-margin metric at both ends, and its
        // corner radius is half its width, which makes the ends round.
        track = { inner.getX(), inner.getY() - hm, inner.getWidth(), atLeastZero (inner.getHeight() + 2.0f * hm) };
        corner = inner.getWidth() / 2.0f;
    }
    else
    {
        // The horizontal track reaches out by the margin on both sides but gives back
        // textBoxMargin at its right end. Its corner radius is half its height.
        track = { inner.getX() - hm, inner.getY(),
                  atLeastZero (atLeastZero (inner.getWidth() + 2.0f * hm) - metric (IDs::linearSliderTextBoxMargin)),
                  inner.getHeight() };
        corner = inner.getHeight() / 2.0f;
    }

    g.setColour (findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (track, corner);
    g.setColour (findColour (juce::Slider::trackColourId));
    g.drawRoundedRectangle (track, corner, metric (IDs::linearSliderOutlineThickness));

    const auto ratio = metric (IDs::linearSliderThumbSizeRatio);
    const auto m = metric (IDs::linearSliderInnerMargin);
    juce::Rectangle<float> bar;

    if (twoValueVertical)
    {
        // The bar starts at the upper thumb (the smaller y), reaches ratio × width beyond each
        // thumb and is then inset by the inner margin m. Its length uses minSliderPos -
        // maxSliderPos because the lower value sits further down.
        bar = { inner.getX() + m, juce::jmin (minSliderPos, maxSliderPos) - ratio * (float) width + m,
                atLeastZero (inner.getWidth() - 2.0f * m),
                atLeastZero (atLeastZero (2.0f * ratio * (float) width + atLeastZero (minSliderPos - maxSliderPos)) - 2.0f * m) };
    }
    else
    {
        float start, length;
        // A two-value bar runs between the thumbs. A single-value bar runs between sliderPos and
        // the fixed linearSliderTrackX metric, starting at whichever of the two is smaller.
        if (isTwoValue (sliderStyle))
        {
            start = juce::jmin (minSliderPos, maxSliderPos);
            length = maxSliderPos - minSliderPos;
        }
        else
        {
            const auto trackX = metric (IDs::linearSliderTrackX);
            start = juce::jmin (sliderPos, trackX);
            length = sliderPos - trackX;
        }
        // For example, height 20, ratio 0.5, m 2, start 50 and length 100 give bar x = 50 - 10 + 2
        // = 42 and width (20 + 100) - 4 = 116.
        bar = { start - ratio * (float) height + m, inner.getY() + m,
                atLeastZero (atLeastZero (2.0f * ratio * (float) height + atLeastZero (length)) - 2.0f * m),
                atLeastZero (inner.getHeight() - 2.0f * m) };
    }

    g.setColour (fill);
    g.fillRoundedRectangle (bar, corner);

    if (isTwoValue (sliderStyle))
    {
        // Each thumb goes through the same thumb routine, called with its own position as
        // sliderPos.
        drawLinearSliderThumb (g, x, y, width, height, minSliderPos, minSliderPos, maxSliderPos, sliderStyle, slider);
        drawLinearSliderThumb (g, x, y, width, height, maxSliderPos, minSliderPos, maxSliderPos, sliderStyle, slider);
    }
    else
    {
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, sliderStyle, slider);
    }

    // Two-value vertical sliders never get the painted value, even when they have no text box.
    if (slider.getTextBoxPosition() == juce::Slider::NoTextBox && ! twoValueVertical)
        drawValueText (g, slider);
}

void ControlPanelLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width, int height,
                                                     float sliderPos, float, float,
                                                     juce::Slider::SliderStyle sliderStyle, juce::Slider& slider)
{
    // Disabled sliders show no thumb at all.
    if (! slider.isEnabled())
        return;

    const auto twoValueVertical = sliderStyle == juce::Slider::TwoValueVertical;
    // The thumb diameter is the ratio times the size across the track: the width for two-value
    // vertical sliders and the height otherwise, e.g. 0.5 × 20 = 10. The thumb is centred on
    // sliderPos.
    const auto size = (float) lookAndFeelSection.getProperty (IDs::linearSliderThumbSizeRatio)
                    * (float) (twoValueVertical ? width : height);

    const auto thumb = twoValueVertical
                           ? juce::Rectangle<float> ((float) width / 2.0f - size / 2.0f, sliderPos - size / 2.0f, size, size)
                           : juce::Rectangle<float> (sliderPos - size / 2.0f, (float) height / 2.0f - size / 2.0f, size, size);

    g.setColour (style->getColour (IDs::sliderThumbColour));
    g.fillEllipse (thumb);
    g.setColour (style->getColour (IDs::sliderBackgroundColour));
    g.drawEllipse (thumb, (float) lookAndFeelSection.getProperty (IDs::outlineThickness));
}

void ControlPanelLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int,
                                                float sliderPosProportional, float rotaryStartAngle,
                                                float rotaryEndAngle, juce::Slider& slider)
{
    const auto metric = [this] (const juce::Identifier& key) { return (float) lookAndFeelSection.getProperty (key); };
    // The knob fills the layout's slider bounds without squaring them, so a non-square slider
    // draws an ellipse.
    const auto bounds = getSliderLayout (slider).sliderBounds.toFloat();
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto background = findColour (juce::Slider::backgroundColourId);

    g.setColour (fill);
    g.fillEllipse (bounds);
    const auto inner = bounds.reduced (metric (IDs::rotarySliderOutlineThickness));
    g.setColour (background);
    g.fillEllipse (inner);

    // The arc width is a fraction of the inner radius, thinned by 1.5 on knobs with a radius under
    // 50. For example, ratio 0.2 at radius 40 gives 8 / 1.5 ≈ 5.3.
    const auto radius = juce::jmin (inner.getWidth(), inner.getHeight()) / 2.0f;
    auto lineWidth = metric (IDs::rotarySliderArcWidthRatio) * radius;
    if (radius < 50.0f)
        lineWidth /= 1.5f;

    // Disabled knobs keep the ring but lose the arc, the dot and the painted value.
    if (! slider.isEnabled())
        return;

    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto centre = inner.getCentre();

    juce::Path arc;
    // The arc is inset by its own width from the inner edge and runs from the start angle to the
    // value angle, with angle 0 pointing up and angles growing clockwise.
    arc.addCentredArc (centre.x, centre.y, radius - lineWidth, radius - lineWidth, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (fill);
    g.strokePath (arc, juce::PathStrokeType (lineWidth * metric (IDs::rotarySliderLineThicknessRatio),
                                             juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Knobs 50 pixels wide or less get a background disc over the centre instead of a position
    // dot. The disc is placed in slider coordinates, starting 0.4 × radius from the top-left
    // corner.
    if (slider.getWidth() <= 50)
    {
        g.setColour (background);
        g.fillEllipse (0.4f * radius, 0.4f * radius,
                       atLeastZero ((float) slider.getWidth() - 0.8f * radius),
                       atLeastZero ((float) slider.getHeight() - 0.8f * radius));
    }
    else
    {
        const auto diameter = metric (IDs::rotarySliderThumbSizeRatio) * radius;
        // The dot sits at this distance from the centre along the value angle. Using sin for x and
        // minus cos for y keeps the same zero-at-top convention as the arc.
        const auto distance = metric (IDs::rotarySliderCentrePointRatio) * radius;
        const auto dot = juce::Rectangle<float> (diameter, diameter)
                             .withCentre ({ centre.x + std::sin (angle) * distance, centre.y - std::cos (angle) * distance });
        g.setColour (background);
        g.fillEllipse (dot);
        g.setColour (fill);
        g.drawEllipse (dot, 1.0f);
    }

    if (slider.getTextBoxPosition() == juce::Slider::NoTextBox)
        drawValueText (g, slider);
}

void ControlPanelLookAndFeel::drawValueText (juce::Graphics& g, juce::Slider& slider)
{
    g.setColour (findColour (juce::Slider::textBoxTextColourId));
    g.setFont (fonts->displayFont.withHeight ((float) lookAndFeelSection.getProperty (IDs::sliderValueFontHeight)));
    const auto places = slider.getNumDecimalPlacesToDisplay();
    // With no decimal places the value is rounded to an integer, e.g. 3.6 shows as 4. Otherwise it
    // is formatted to the slider's number of places.
    const auto text = places > 0 ? juce::String (slider.getValue(), places) : juce::String (juce::roundToInt (slider.getValue()));
    g.drawFittedText (text,
                      0, 0, slider.getWidth(), slider.getHeight(), juce::Justification::centred, 1);
}

juce::Label* ControlPanelLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // Only the font and justification of the base class's text box are changed here.
    auto* box = CustomLookAndFeel::createSliderTextBox (slider);
    box->setFont (fonts->light13TrackedFont);
    box->setJustificationType (juce::Justification::centredLeft);
    return box;
}
