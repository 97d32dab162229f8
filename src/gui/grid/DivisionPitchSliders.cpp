/*
 * Builds and drives the strip of division pitch sliders. The constructor creates each slider,
 * wires its pointer callbacks back into this component and binds it to its division's parameter.
 * The grid feeds in division states, colour indices and the playing division through public calls
 * and fields. Dragging past a slider paints its neighbours, and each painted neighbour opens a
 * host gesture that endPaintGestures closes when the press ends. Glows for the playing division
 * and for fading divisions are drawn over the children from blurred pictures cached per colour
 * index and pixel scale, and repaints are kept to the areas those pictures cover.
 */
#include "gui/grid/DivisionPitchSliders.h"

#include "engine/MelodyProcessor.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/grid/GlowPlacement.h"
#include "music/Identifiers.h"
#include "music/NoteSpelling.h"
#include "music/StyleIdentifiers.h"
#include "platform/blur/DropShadow.h"
#include "processor/Parameters.h"

#include <cmath>

DivisionPitchSliders::DivisionPitchSliders (APVTS& parameterState)
    : pitchSliderStyle (Style::getInstance()->tree.getChildWithName (IDs::PitchSlider)),
      fonts (UIFonts::getInstance()), apvts (parameterState), gridColours (GridColours::getInstance())
{
    setTitle ("Pitch sliders");
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    // Child sliders without their own look-and-feel inherit this one from the strip.
    setLookAndFeel (&pitchSliderLookAndFeel);

    for (int i = 0; i < numSliders; ++i)
    {
        auto slider = std::make_unique<DivisionPitchSlider>();
        auto& s = *slider;
        s.divisionIndex = i;
        s.setTitle ("Division " + juce::String (i + 1) + " pitch");
        s.setDescription ("Adjusts the pitch offset for division " + juce::String (i + 1));
        // Callbacks capture i by value and the slider by reference; each slider is owned by the
        // sliders array for as long as the strip lives.
        s.onPopupClick = [this, i] (const juce::MouseEvent&) { if (onDivisionClicked) onDivisionClicked (i); };
        s.onDragOutside = [this, &s] (const juce::MouseEvent& e) { dragOutside (s, e); };
        s.onHoverEnter = [this, i] (int y)
        {
            hoverY = y;
            hoveredDivision = i;
            updateValueLabel();
            valueLabel.setVisible (true);
        };
        s.onHoverMove = [this] (int y)
        {
            hoverY = y;
            updateValueLabel();
        };
        // Any press's end closes every painted neighbour's gesture, whichever slider the press
        // began on.
        s.onPressEnded = [this] { endPaintGestures(); };
        s.onHoverExit = [this]
        {
            hoveredDivision = -1;
            valueLabel.setVisible (false);
        };
        s.onValueChange = [this, &s, i]
        {
            // The thumb's glow is wider than the slider and follows its value.
            repaintDivision (i);
            // Changes from the attachment, or from setValue during a paint drag, still repaint the
            // glow but report nothing. Only a slider under the pointer forwards its value, so a
            // painted neighbour is not reported twice.
            if (! s.isHeldByPointer())
                return;
            if (onDivisionValueDragged)
                onDivisionValueDragged (i, (float) s.getValue());
            if (hoveredDivision == i)
                updateValueLabel();
        };
        addAndMakeVisible (s);
        sliders[(size_t) i] = std::move (slider);
        // Attachments are declared after the sliders, so they are destroyed first and never
        // outlive the slider they drive.
        attachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            apvts, getDivisionPitchParameterId (i), s);
    }

    // Read once, so a later change to the PitchSlider style section reaches only a newly built
    // strip.
    thumbWidthMetric = (float) pitchSliderStyle.getProperty (IDs::thumbWidth, 10.0);
    thumbHeightMetric = (float) pitchSliderStyle.getProperty (IDs::thumbHeight, 4.0);
    thumbCornerMetric = (float) pitchSliderStyle.getProperty (IDs::thumbCornerRadius, 1.0);

    valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xCC000000));
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setFont (juce::Font (fonts->accentLightTypeface).withHeight (11.0f));
    // The label ignores the mouse, so clicks and hover pass through to the slider beneath it.
    valueLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (valueLabel);

    // One dark/bright pair per child of the colour tree, in child order. glowFor indexes these
    // pairs modulo their count, and paintOverChildren draws nothing when there are none.
    for (int i = 0; i < gridColours->tree.getNumChildren(); ++i)
        colourPairs.emplace_back (gridColours->getColour (i, IDs::dark), gridColours->getColour (i, IDs::bright));
}

// Gestures end while their sliders still exist. The strip then drops its pointer to
// pitchSliderLookAndFeel, a member that is destroyed after this body.
DivisionPitchSliders::~DivisionPitchSliders()
{
    endPaintGestures();
    setLookAndFeel (nullptr);
}

// Resetting a ScopedDragNotification ends that slider's host gesture; resetting an empty entry
// does nothing.
void DivisionPitchSliders::endPaintGestures()
{
    for (auto& gesture : paintGestures)
        gesture.reset();
}

// Leaves a 2 px gap between columns, with a fixed 8 px below 11 px columns: a column width of 20
// gives 18, and 10.5 truncates to 10 and gives 8.
int DivisionPitchSliders::sliderWidth() const noexcept
{
    const auto w = (int) columnWidth;
    return w < 11 ? 8 : w - 2;
}

// Runs while a press that began on `from` moves over another column; the event's position is used
// as strip coordinates.
void DivisionPitchSliders::dragOutside (const DivisionPitchSlider& from, const juce::MouseEvent& e)
{
    // A zero width would divide by zero below.
    if (columnWidth <= 0.0f)
        return;
    // floor: a pointer just left of the strip is no division at all.
    const auto d = (int) std::floor (e.position.x / columnWidth);
    // Only shown divisions take a value; sliders from numDivisions onward are hidden.
    if (d < 0 || d >= numDivisions)
        return;
    auto& target = *sliders[(size_t) d];
    if (! target.isEnabled())
        return; // muted divisions are not painted over
    const auto height = juce::jmax (1, target.getHeight());
    // The slider's top is 1 and its bottom 0. With height 100 and the pointer 25 px below the top,
    // v = 1 − 0.25 = 0.75; pointers above or below the slider clamp. jmax keeps a zero-height
    // slider from dividing by zero.
    const auto v = juce::jlimit (0.0f, 1.0f, 1.0f - (e.position.y - (float) target.getY()) / (float) height);
    // A painted neighbour gets its own host gesture, as a slider dragged by itself does; the
    // slider the press began on has one already.
    if (&target != &from && paintGestures[(size_t) d] == nullptr)
        paintGestures[(size_t) d] = std::make_unique<juce::Slider::ScopedDragNotification> (target);
    // This runs the target's onValueChange synchronously. That repaints its glow and returns
    // early, because no pointer holds the target; the report comes from the next line instead.
    target.setValue (v, juce::sendNotificationSync);
    if (onDivisionValueDragged)
        onDivisionValueDragged (d, v);
    // The value label follows the painted slider, not the pressed one.
    hoveredDivision = d;
    hoverY = (int) (e.position.y - (float) target.getY());
    updateValueLabel();
    valueLabel.setVisible (true);
}

// Either vector may be shorter than the strip; flag treats missing entries as false. restyledOnce
// lets the first call through even when the states equal the initial empty vectors.
void DivisionPitchSliders::setDivisionStates (const std::vector<bool>& empty, const std::vector<bool>& muted)
{
    // The main window sends the states at every playhead step; only a change restyles.
    if (empty == emptyDivisions && muted == mutedColumns && restyledOnce)
        return;
    restyledOnce = true;
    emptyDivisions = empty;
    mutedColumns = muted;
    const auto flag = [] (const std::vector<bool>& flags, int i) { return i < (int) flags.size() && flags[(size_t) i]; };
    for (int i = 0; i < numSliders; ++i)
    {
        auto& s = *sliders[(size_t) i];
        // An empty division's slider fades through its look-and-feel's colours: a component
        // alpha would paint it through a transparency layer at every repaint.
        const auto dimming = flag (muted, i) || ! flag (empty, i) ? 1.0f : 0.4f;
        if (s.dimming != dimming)
        {
            s.dimming = dimming;
            s.repaint();
        }
        if (flag (muted, i))
        {
            // A disabled slider is also skipped by dragOutside.
            s.setEnabled (false);
            // Colours change only on a transition, so a repeated muted state costs no repaint.
            // baseColour restores the slider's own colour on unmute.
            if (! s.mutedLook)
            {
                s.mutedLook = true;
                s.setColour (juce::Slider::trackColourId, juce::Colour (0xFF808080));
                s.setColour (juce::Slider::thumbColourId, juce::Colour (0xFF808080));
                s.repaint();
            }
        }
        else
        {
            s.setEnabled (true);
            if (s.mutedLook)
            {
                s.mutedLook = false;
                s.setColour (juce::Slider::trackColourId, s.baseColour);
                s.setColour (juce::Slider::thumbColourId, s.baseColour);
                s.repaint();
            }
        }
    }
    // Each slider whose fading, enablement or colour changed has repainted itself (and the glows
    // over it with it): the engine's empty divisions change while the loop plays, and a whole
    // strip at every step would cost more than all the rest of a playhead step.
}

// Fills the reusable buffers with a one-chord list, lets the engine build its note list from them,
// then picks the note the value selects.
juce::String DivisionPitchSliders::noteTextFor (const std::vector<int>& pitchClasses, float value) const
{
    noteTextChord.resize (1);
    noteTextChord[0].assign (pitchClasses.begin(), pitchClasses.end());
    MelodyProcessor::buildDivisionNoteLists (noteTextChord, noteTextLists);
    const auto& notes = noteTextLists[0];
    if (notes.empty())
        return {};

    // As MelodyProcessor::noteSelectedBy picks from that list.
    const auto n = (int) notes.size();
    // index = value·n truncated and clamped to n − 1. With 4 notes, 0.6 picks index 2 and 1.0
    // picks index 3; NaN or an infinite value picks 0.
    const auto index = std::isfinite (value) ? juce::jlimit (0, n - 1, (int) (value * (float) n)) : 0;
    const auto note = notes[(size_t) index];
    constexpr int octaveOfMiddleC = 3; // the keyboard's and the range text's numbering
    // The octave is note/12 − 5 + 3, so MIDI note 60 gets octave 3 and note 72 gets octave 4; note
    // % 12 indexes defaultNoteNames.
    return defaultNoteNames[(size_t) (note % 12)] + juce::String (note / 12 - 60 / 12 + octaveOfMiddleC);
}

void DivisionPitchSliders::updateValueLabel()
{
    // Does nothing without a hovered division or a text function; the label keeps its last text
    // and place.
    if (hoveredDivision < 0 || hoveredDivision >= numSliders || ! valueTextFunction)
        return;
    const auto& s = *sliders[(size_t) hoveredDivision];
    const auto text = valueTextFunction (hoveredDivision, (float) s.getValue());
    valueLabel.setText (text, juce::dontSendNotification);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (valueLabel.getFont(), text, 0.0f, 0.0f);
    // The text is measured at least 12 px wide, and the label adds 12 px of padding.
    const auto tw = juce::jmax (12, (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth()));
    const auto lw = tw + 12;
    // The label goes right of the slider when the text width plus 14 fits, else left of it. With
    // slider right 600, tw 30 and strip width 620, 644 > 620, so x = slider x − 44; the result is
    // then clamped into the strip.
    auto x = s.getRight() + tw + 14 <= getWidth() ? s.getRight() + 2 : s.getX() - tw - 14;
    x = juce::jlimit (0, juce::jmax (0, getWidth() - lw), x);
    // 16 px tall, starting 8 px above the pointer's y and kept inside the strip.
    const auto y = juce::jlimit (0, juce::jmax (0, getHeight() - 16), s.getY() + hoverY - 8);
    valueLabel.setBounds (x, y, lw, 16);
    // Raised above the sliders without taking keyboard focus.
    valueLabel.toFront (false);
}

void DivisionPitchSliders::addFade (int division)
{
    // Each fade starts at 0.5, the same alpha paintOverChildren uses for the playing division's
    // glow.
    fades.push_back ({ division, 0.5f, 0.5f, clock() });
}

bool DivisionPitchSliders::updateFades()
{
    if (fades.empty())
        return false;
    const auto now = clock();
    // Every fade's area is repainted before finished fades are dropped, so a fade that ends in
    // this call still has its last glow cleared.
    for (const auto& fade : fades)
        repaintGlow (fade.division);
    fades.erase (std::remove_if (fades.begin(), fades.end(),
                                 [now] (Fade& fade)
                                 {
                                     // Unsigned subtraction keeps the age right across the
                                     // counter's wrap: start 4294967200 and now 200 give 296 ms.
                                     const auto age = (juce::uint32) (now - fade.start);
                                     if (age >= fadeDurationMs)
                                         return true;
                                     const auto t = (float) age / (float) fadeDurationMs;
                                     // Alpha falls as 1 − t², slowly at first and faster later; at
                                     // 150 ms of 300, t = 0.5 and alpha = 0.75 × 0.5 = 0.375.
                                     fade.alpha = (1.0f - t * t) * fade.startAlpha;
                                     return false;
                                 }),
                 fades.end());
    return ! fades.empty();
}

void DivisionPitchSliders::repaintDivision (int division)
{
    if (division < 0 || division >= numSliders)
        return;
    // The widest of the two glows, centred on the slider: the thumb's (its width + 2 x 16).
    const auto& s = *sliders[(size_t) division];
    const auto thumbWidth = juce::jmin ((double) sliderWidth(), (double) thumbWidthMetric);
    // half = the wider glow / 2 + 1. With sliderWidth 18 and thumb width 10 this is max(42, 4.5 +
    // 16) / 2 + 1 = 22; the full strip height is repainted because the thumb can sit at any
    // height.
    const auto half = juce::jmax (thumbWidth + 32.0, juce::jmin (0.25 * sliderWidth(), 6.0) + 16.0) * 0.5 + 1.0;
    const auto cx = s.getX() + s.getWidth() * 0.5;
    repaint (juce::Rectangle<double> (cx - half, 0.0, 2.0 * half, (double) getHeight()).getSmallestIntegerContainer());
}

DivisionPitchSliders::GlowAreas DivisionPitchSliders::glowAreas (int division) const
{
    // The column glow is the track's width plus 8 px each side and spans the slider's height plus
    // 8 px above and below. The thumb glow is the thumb plus 16 px each side, centred where the
    // value puts the thumb; these margins match glowFor's.
    const auto& s = *sliders[(size_t) division];
    const auto w = (float) sliderWidth();
    const auto tw = juce::jmin (0.25f * w, 6.0f);
    const auto cx = (float) s.getX() + (float) s.getWidth() * 0.5f;
    const auto thumbW = juce::jmin (w, thumbWidthMetric);
    // getPositionOfValue is relative to the slider, so the slider's y is added.
    const auto ty = (float) s.getY() + (float) s.getPositionOfValue (s.getValue());
    return { { cx - (tw + 16.0f) * 0.5f, (float) s.getY() - 8.0f, tw + 16.0f, (float) s.getHeight() + 16.0f },
             juce::Rectangle<float> (thumbW + 32.0f, thumbHeightMetric + 32.0f).withCentre ({ cx, ty }) };
}

void DivisionPitchSliders::repaintGlow (int division)
{
    if (division < 0 || division >= numSliders)
        return;
    // Where drawGlow places its two pictures, a pixel wider for their shift onto whole physical
    // pixels, as one rectangle: ten fades at 60 Hz as two overlapping rectangles each cut the
    // window's clip region into many pieces, and every fill of the repaint walks them all.
    const auto areas = glowAreas (division);
    repaint (areas.column.getUnion (areas.thumb).expanded (1.0f).getSmallestIntegerContainer());
}

void DivisionPitchSliders::emptyGlowCache()
{
    glowCache.clear();
    cachedScale = 0.0f;
}

void DivisionPitchSliders::resized()
{
    // Cached pictures depend on the slider width and the strip height, so any resize drops them.
    emptyGlowCache();
    const auto w = sliderWidth();
    for (int i = 0; i < numSliders; ++i)
    {
        auto& s = *sliders[(size_t) i];
        s.setVisible (i < numDivisions);
        // Columns sit at i·columnWidth truncated to whole pixels; hidden sliders are still laid
        // out.
        s.setBounds ((int) ((float) i * columnWidth), 0, w, getHeight());
    }
}

void DivisionPitchSliders::paintOverChildren (juce::Graphics& g)
{
    if (numDivisions == 0 || colourPairs.empty())
        return;
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A scale change of more than 0.01 drops every cached picture, since they are rendered in
    // physical pixels.
    if (std::abs (scale - cachedScale) > 0.01f)
    {
        glowCache.clear();
        cachedScale = scale;
    }
    // The playing division's glow is drawn only while playing, then the fades are drawn over it.
    if (isPlaying && currentDivision >= 0 && currentDivision < numDivisions)
        drawGlow (g, currentDivision, 0.5f, scale);
    for (const auto& fade : fades)
        if (fade.division >= 0 && fade.division < numDivisions)
            drawGlow (g, fade.division, fade.alpha, scale);
    // Restores full opacity after the glows lowered it.
    g.setOpacity (1.0f);
}

namespace
{
// Cuts a picture down to its pixels that are not fully transparent; returns where the rest
// starts in the old picture.
juce::Point<int> cropToVisible (juce::Image& image)
{
    // Starts from an empty box (left past right, top past bottom) and grows it around each
    // non-transparent pixel.
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.getPixelColour (x, y).getAlpha() != 0)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
    }
    if (right < 0) // nothing visible: keep one pixel, it draws nothing
        right = left = bottom = top = 0;
    const juce::Rectangle<int> visible (left, top, right - left + 1, bottom - top + 1);
    // Copies only when something was cut; createCopy gives a picture of its own rather than a view
    // into the larger one.
    if (visible != image.getBounds())
        image = image.getClippedImage (visible).createCopy();
    // The offset is in the picture's own pixels, that is, physical pixels at the render scale.
    return visible.getPosition();
}
} // namespace

// Keyed by colour index, so divisions sharing a colour share pictures. The cache assumes the
// current scale and size, which paintOverChildren and resized keep true by clearing it.
const DivisionPitchSliders::SliderGlowImages& DivisionPitchSliders::glowFor (size_t key, float s)
{
    if (auto found = glowCache.find (key); found != glowCache.end())
        return found->second;

    // The modulo wraps indices past the end of the colour list.
    const auto bright = colourPairs[key % colourPairs.size()].second;
    const auto w = (float) sliderWidth();
    const auto tw = juce::jmin (0.25f * w, 6.0f);
    const auto h = (float) getHeight();
    const auto thumbW = juce::jmin (w, thumbWidthMetric);
    const auto thumbH = thumbHeightMetric;
    const auto thumbCorner = thumbCornerMetric;

    const auto image = [] (float width, float height)
    {
        return juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (width)), juce::jmax (1, juce::roundToInt (height)), true);
    };
    // Sized in physical pixels as the glow area times s, at least 1 × 1. The shapes below are
    // inset by the 8 and 16 px margins to leave the blur room.
    SliderGlowImages images { image ((tw + 16.0f) * s, (h + 16.0f) * s), image ((thumbW + 32.0f) * s, (thumbH + 32.0f) * s), 8, 16, s, {}, {} };

    juce::Path track, thumb;
    track.addRoundedRectangle (8.0f * s, 8.0f * s, tw * s, h * s, tw * s / 2.0f);
    thumb.addRoundedRectangle (16.0f * s, 16.0f * s, thumbW * s, thumbH * s, thumbCorner * s);
    // The column glow uses the bright colour with red, green and blue at 5/7 and alpha unchanged.
    const auto dimmed = juce::Colour::fromFloatRGBA (bright.getFloatRed() * 5.0f / 7.0f, bright.getFloatGreen() * 5.0f / 7.0f,
                                                     bright.getFloatBlue() * 5.0f / 7.0f, bright.getFloatAlpha());
    {
        // Both contexts are gone before cropToVisible reads the pictures and may replace them.
        juce::Graphics gc (images.column);
        blur::DropShadow (dimmed, juce::roundToInt (3.0f * s), {}, 1).render (gc, track);
        juce::Graphics gt (images.thumb);
        blur::DropShadow (bright, juce::roundToInt (12.0f * s), {}, 4).render (gt, thumb);
    }
    images.columnOrigin = cropToVisible (images.column);
    images.thumbOrigin = cropToVisible (images.thumb);
    // Counts renders only; cache hits return above.
    ++glowRenderCount;
    return glowCache.emplace (key, std::move (images)).first->second;
}

void DivisionPitchSliders::drawGlow (juce::Graphics& g, int d, float alpha, float s)
{
    const auto& images = glowFor (divisionColourIndex[(size_t) d], s);
    const auto areas = glowAreas (d);
    const auto place = [&g, &images] (const juce::Image& image, juce::Point<int> origin, juce::Rectangle<float> destination)
    {
        // The cut-off border is a whole number of physical pixels, so the picture lands where
        // its uncut pixels would.
        g.drawImageTransformed (image, glowPlacement (destination.getPosition(), images.scale)
                                           .translated (origin.toFloat() / images.scale));
    };
    // This opacity applies to both pictures drawn below; paintOverChildren resets it after all the
    // glows are drawn.
    g.setOpacity (juce::jlimit (0.0f, 1.0f, alpha));
    place (images.column, images.columnOrigin, areas.column);
    place (images.thumb, images.thumbOrigin, areas.thumb);
}
