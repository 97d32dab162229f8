#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <set>

class Style;
class UIFonts;
class GridColours;

// The twelve pitch classes on a circle: a ring, a spoke and a note name for every pitch class
// of the displayed set, and one small child per pitch class that lights up while a note of it
// sounds. Subclasses decide the set, the angles, the colours and which spokes are emphasised.
// Message thread only.
class RadialGraph : public juce::Component
{
public:
    // One dot on the ring. Plain data that the graph and its subclasses write directly.
    class PitchCircle : public juce::Component
    {
    public:
        explicit PitchCircle (int pitchClassToShow);
        void paint (juce::Graphics&) override;

        int pitchClass;
        float angle = 0.0f;           // radians, 0 = 3 o'clock, clockwise on screen
        bool playing = false;
        float level = 0.0f;           // velocity of the sounding note, 0 to 1
        bool inSet = false;           // visible, with a spoke and a label
        bool showVelocityRing = true;
        juce::String label;
        juce::Colour colour { 0xffffffff };
    };

    RadialGraph();
    ~RadialGraph() override;

    virtual float getAngleForPitchClass (int pitchClass) const;
    virtual juce::Colour getLineColour() const;
    virtual juce::Colour getTextColour() const;
    virtual juce::Colour getCircleColour() const;
    virtual bool isPitchClassHighlighted (int pitchClass) const;

    // The circle of note mod 12 (any integer; negative notes wrap too) lights up; only a change of
    // state or of velocity repaints it.
    void noteOn (int note, float velocity);
    void noteOff (int note);
    void clearSoundingNotes();

    void paint (juce::Graphics&) override;
    void resized() override;

    PitchCircle& getCircle (int pitchClass) const { return *circles[(size_t) pitchClass]; }
    juce::Rectangle<float> getGraphArea() const noexcept { return graphArea; }
    float getRingRadius() const noexcept;
    const std::set<int>& getSoundingPitchClasses() const noexcept { return soundingPitchClasses; }

    static int toPitchClass (int note) noexcept { return ((note % 12) + 12) % 12; }

    // One per pitch class. Owners may recolour circles of the set directly (and repaint them).
    std::array<std::unique_ptr<PitchCircle>, 12> circles;

protected:
    // Puts every circle of the set on the ring at its angle, 30 x 30 pixels.
    void placeCircles();
    // Gives a circle a new colour, repainting it only when the colour changes.
    static void setCircleColour (PitchCircle& circle, juce::Colour colour);

    std::set<int> soundingPitchClasses;
    juce::Rectangle<float> graphArea;
    std::shared_ptr<Style> style;
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<GridColours> gridColours;

private:
    juce::Point<float> pointOnRing (float angle, float radius) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadialGraph)
};
