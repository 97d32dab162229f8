/*
 * Draws a ring of pitch classes with a spoke and a label for each circle of the displayed set, and
 * owns twelve child dots that light while notes sound. A subclass marks circles inSet and gives
 * them an angle, label and colour, then calls placeCircles. resized computes the square graph area
 * and re-places the circles. noteOn and noteOff track soundingPitchClasses and repaint only the
 * dots whose state changes. paint draws the ring, then the spokes, then the labels on top.
 */
#include "gui/panels/RadialGraph.h"

#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
// Subtracting halfPi from an angle turns 3 o'clock into 12 o'clock.
constexpr float halfPi = 1.5707964f;
// Leaves room outside the ring for the labels. For example, a 200 pixel side gives a radius of 100
// - 35 = 65.
constexpr float ringInset = 35.0f;   // ring radius = half the side less this
// Each dot's child component is a square of this many pixels, centred on its point on the ring.
constexpr int circleSize = 30;
// How far beyond the ring each label's anchor lies, along the same angle as the dot.
constexpr float labelDistance = 12.0f;
} // namespace

RadialGraph::PitchCircle::PitchCircle (int pitchClassToShow) : pitchClass (pitchClassToShow)
{
    setOpaque (false);
    // The dots ignore the mouse, so clicks on them go to the graph behind them.
    setInterceptsMouseClicks (false, false);
}

void RadialGraph::PitchCircle::paint (juce::Graphics& g)
{
    const auto centre = getLocalBounds().toFloat().getCentre();

    // A sounding dot is white and may carry a velocity ring. An idle dot is drawn in its own
    // colour.
    if (playing)
    {
        g.setColour (juce::Colours::white);
        g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (centre));

        if (showVelocityRing)
        {
            // The ring grows with velocity: level 0 gives 11.2 pixels, 0.5 gives 19.6 and 1 gives
            // 28, so it always fits inside the 30 pixel child.
            const auto diameter = (level * 0.6f + 0.4f) * 28.0f;
            g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
            g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre), 2.0f);
        }
    }
    else
    {
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (centre));
    }
}

RadialGraph::RadialGraph()
    : style (Style::getInstance()), fonts (UIFonts::getInstance()), gridColours (GridColours::getInstance())
{
    // All twelve dots exist from the start, but addChildComponent leaves them hidden until a
    // subclass shows the ones in its set.
    for (int pc = 0; pc < 12; ++pc)
    {
        circles[(size_t) pc] = std::make_unique<PitchCircle> (pc);
        addChildComponent (*circles[(size_t) pc]);
    }
}

RadialGraph::~RadialGraph()
{
    soundingPitchClasses.clear();
    for (int pc = 11; pc >= 0; --pc)
        circles[(size_t) pc].reset();
}

float RadialGraph::getAngleForPitchClass (int pitchClass) const
{
    // Equal twelfths of a turn, clockwise on screen. Pitch class 0 gives -pi/2 (12 o'clock), and 3
    // gives 0 (3 o'clock).
    return (float) pitchClass / 12.0f * twoPi - halfPi;
}

juce::Colour RadialGraph::getLineColour() const { return juce::Colour (0xff808080); }
juce::Colour RadialGraph::getTextColour() const { return juce::Colour (0xffcccccc); }
juce::Colour RadialGraph::getCircleColour() const { return juce::Colour (0xff303030); }

bool RadialGraph::isPitchClassHighlighted (int pitchClass) const
{
    // By default a spoke is emphasised while its pitch class sounds.
    return soundingPitchClasses.count (pitchClass) > 0;
}

void RadialGraph::noteOn (int note, float velocity)
{
    // Notes map to pitch classes, so 61 gives 1 and -1 gives 11. The set holds each class once, so
    // a note-off for any note of that class removes it.
    const auto pc = toPitchClass (note);
    soundingPitchClasses.insert (pc);

    auto& circle = *circles[(size_t) pc];
    // Repaints only when the dot was idle or the velocity differs by more than 0.001, so repeated
    // equal note-ons cost nothing.
    if (! circle.playing || std::abs (circle.level - velocity) > 0.001f)
    {
        circle.playing = true;
        circle.level = velocity;
        circle.repaint();
    }
}

void RadialGraph::noteOff (int note)
{
    const auto pc = toPitchClass (note);
    soundingPitchClasses.erase (pc);

    auto& circle = *circles[(size_t) pc];
    if (circle.playing)
    {
        circle.playing = false;
        circle.level = 0.0f;
        circle.repaint();
    }
}

void RadialGraph::clearSoundingNotes()
{
    // Resets every dot at once without going through noteOff per note. Only dots that were playing
    // repaint.
    soundingPitchClasses.clear();
    for (auto& circle : circles)
    {
        if (circle->playing)
        {
            circle->playing = false;
            circle->level = 0.0f;
            circle->repaint();
        }
    }
}

float RadialGraph::getRingRadius() const noexcept
{
    // A graph smaller than the labels' margin still draws a (point-sized) ring, never an
    // inside-out one.
    return juce::jmax (0.0f, graphArea.getWidth() * 0.5f - ringInset);
}

// Screen y grows downwards, so increasing angles move clockwise.
juce::Point<float> RadialGraph::pointOnRing (float angle, float radius) const
{
    const auto centre = graphArea.getCentre();
    return { centre.x + std::cos (angle) * radius, centre.y + std::sin (angle) * radius };
}

void RadialGraph::resized()
{
    // The graph uses the largest centred square. For example, a 300 by 200 component gives a 200
    // pixel square at x 50, y 0.
    const int side = juce::jmin (getWidth(), getHeight());
    graphArea = juce::Rectangle<int> ((getWidth() - side) / 2, (getHeight() - side) / 2, side, side).toFloat();
    placeCircles();
}

void RadialGraph::placeCircles()
{
    const auto radius = getRingRadius();
    for (auto& circle : circles)
    {
        // Circles outside the set keep whatever bounds they had. They are skipped because they are
        // hidden.
        if (! circle->inSet)
            continue;

        const auto point = pointOnRing (circle->angle, radius);
        // Offsets by half the circle size so the child's centre lands on the ring point.
        circle->setBounds (juce::roundToInt (point.x - circleSize / 2.0f), juce::roundToInt (point.y - circleSize / 2.0f),
                           circleSize, circleSize);
    }
}

void RadialGraph::setCircleColour (PitchCircle& circle, juce::Colour colour)
{
    if (circle.colour != colour)
    {
        circle.colour = colour;
        circle.repaint();
    }
}

void RadialGraph::paint (juce::Graphics& g)
{
    // Nothing is drawn into an empty component.
    if (getWidth() == 0 || getHeight() == 0)
        return;

    const auto lineColour = getLineColour();
    const auto textColour = getTextColour();
    const auto radius = getRingRadius();
    const auto centre = graphArea.getCentre();

    g.setColour (getCircleColour());
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 1.5f);

    for (const auto& circle : circles)
    {
        if (! circle->inSet)
            continue;

        const auto end = pointOnRing (circle->angle, radius);
        // Highlighted pitch classes get a more opaque spoke than the others.
        const auto alpha = isPitchClassHighlighted (circle->pitchClass) ? 0xd9 : 0x66;
        g.setColour (lineColour.withAlpha ((juce::uint8) alpha));
        g.drawLine (centre.x, centre.y, end.x, end.y, 1.0f);
    }

    g.setColour (textColour);
    g.setFont (fonts->labelFont);

    for (const auto& circle : circles)
    {
        // A circle of the set with an empty label gets a spoke but no text.
        if (! circle->inSet || circle->label.isEmpty())
            continue;

        juce::GlyphArrangement glyphs;
        // The label is measured in the same font it is drawn with, so it can be centred on its
        // anchor.
        glyphs.addLineOfText (fonts->labelFont, circle->label, 0.0f, 0.0f);
        const auto box = glyphs.getBoundingBox (0, -1, true);
        const auto anchor = pointOnRing (circle->angle, radius + labelDistance);
        // The text is centred horizontally on the anchor. Putting the baseline a third of the text
        // height below the anchor roughly centres it vertically.
        g.drawSingleLineText (circle->label, juce::roundToInt (anchor.x - box.getWidth() / 2.0f),
                              juce::roundToInt (anchor.y + box.getHeight() / 3.0f));
    }
}
