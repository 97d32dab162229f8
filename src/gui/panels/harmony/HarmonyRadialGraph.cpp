/*
 * Specialises the shared radial pitch-class graph for the harmony editor. updateCircles sets up
 * all twelve circles from tonic and circleColours. Notes from a listened MIDI keyboard state are
 * mapped to circles relative to the tonic. Clicks are reported through onPitchClassClicked by
 * circle index. The listener registration is kept to one state at a time and dropped in the
 * destructor.
 */
#include "gui/panels/harmony/HarmonyRadialGraph.h"

#include "gui/framework/Style.h"
#include "gui/panels/harmony/HarmonyNoteNames.h"

HarmonyRadialGraph::HarmonyRadialGraph() = default;

HarmonyRadialGraph::~HarmonyRadialGraph()
{
    // Unregisters so the keyboard state never calls back into a destroyed graph.
    setListenedState (nullptr);
}

void HarmonyRadialGraph::setListenedState (juce::MidiKeyboardState* state)
{
    // Returning on the same pointer avoids adding this listener twice.
    if (state == listenedState)
        return;
    if (listenedState != nullptr)
        listenedState->removeListener (this);
    listenedState = state;
    if (listenedState != nullptr)
        listenedState->addListener (this);
}

void HarmonyRadialGraph::updateCircles()
{
    for (int i = 0; i < 12; ++i)
    {
        auto& circle = *circles[(size_t) i];
        circle.inSet = true;
        circle.setVisible (true);
        circle.angle = getAngleForPitchClass (i);
        circle.label = nameOfNoteAboveTonic (i, tonic);
        circle.showVelocityRing = false;
        const auto entry = circleColours.find (i);
        // Notes absent from circleColours get the plain grey.
        setCircleColour (circle, entry != circleColours.end() ? entry->second : juce::Colour (plainCircleColour));
    }

    placeCircles();
    repaint();
}

juce::Colour HarmonyRadialGraph::getLineColour() const
{
    return style->getColour ("dialogTextColour").withAlpha ((juce::uint8) 0x80);
}

juce::Colour HarmonyRadialGraph::getTextColour() const
{
    return style->getColour ("dialogTextColour");
}

bool HarmonyRadialGraph::isPitchClassHighlighted (int index) const
{
    // A circle is highlighted when it is coloured as part of the chord or its note is sounding.
    return circleColours.count (index) > 0 || soundingPitchClasses.count (index) > 0;
}

int HarmonyRadialGraph::getCircleAt (juce::Point<int> position) const
{
    for (int i = 0; i < 12; ++i)
    {
        const auto& circle = *circles[(size_t) i];
        if (! circle.isVisible())
            continue;

        const juce::Point<int> centre (circle.getX() + circle.getWidth() / 2, circle.getY() + circle.getHeight() / 2);
        const auto offset = position - centre;
        // Squared distances avoid a square root. With centre (100, 100) and a click at (110, 112),
        // 100 + 144 = 244 is within 18 × 18 = 324, so this is a hit.
        if (offset.x * offset.x + offset.y * offset.y <= clickRadius * clickRadius)
            return i;
    }
    return -1;
}

void HarmonyRadialGraph::mouseDown (const juce::MouseEvent& event)
{
    if (const auto index = getCircleAt (event.getPosition()); index >= 0 && onPitchClassClicked)
        onPitchClassClicked (index);
}

// Circle i stands for the note i semitones above the tonic, so a played note lights the circle
// that carries its name.
void HarmonyRadialGraph::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    // For example, with tonic 2, MIDI note 62 gives (62 - 2) mod 12 = 0 and lights circle 0.
    JUCE_ASSERT_MESSAGE_THREAD
    noteOn (noteAboveTonic (midiNoteNumber, tonic), velocity);
}

void HarmonyRadialGraph::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    JUCE_ASSERT_MESSAGE_THREAD
    noteOff (noteAboveTonic (midiNoteNumber, tonic));
}
