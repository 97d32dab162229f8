#pragma once

#include "gui/framework/DivisionPitchSlider.h"
#include "gui/framework/PitchSliderLookAndFeel.h"
#include "processor/APVTS.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class GridColours;
class UIFonts;

// The strip of 64 division pitch sliders shown instead of the grid cells in the loop output.
// Slider i is bound to the parameter "divisionPitch" + (i + 1); a pointer drag also reports the
// value at once for the engine's one-shot use. Divisions being played glow in their chord row's
// colour and fade out over 300 ms. Message thread only.
class DivisionPitchSliders : public juce::Component
{
public:
    explicit DivisionPitchSliders (APVTS& parameterState);
    ~DivisionPitchSliders() override;

    static constexpr int numSliders = 64;
    static constexpr juce::uint32 fadeDurationMs = 300;

    void setDivisionStates (const std::vector<bool>& emptyDivisions, const std::vector<bool>& mutedColumns);
    void updateValueLabel();
    // Advances the fades; true while some remain. Called by the grid's fade timer.
    bool updateFades();
    void addFade (int division);
    void emptyGlowCache();
    // The part of the strip a division's slider and glows cover.
    void repaintDivision (int division);
    // Only where a division's glows lie (its track's and its thumb's), for a glow that appears,
    // fades or goes while the slider stays as it is.
    void repaintGlow (int division);

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // The note that a slider value makes the engine play for a division whose chord has these
    // pitch classes (the engine's own note list and index rule), named as the keyboard names
    // notes: middle C is C3. Empty when the chord gives no note.
    juce::String noteTextFor (const std::vector<int>& pitchClasses, float value) const;

    DivisionPitchSlider& getSlider (int index) { return *sliders[(size_t) index]; }
    const juce::Label& getValueLabel() const noexcept { return valueLabel; }

    struct Fade
    {
        int division = 0;
        float alpha = 0.5f, startAlpha = 0.5f;
        juce::uint32 start = 0;
    };

    struct SliderGlowImages
    {
        juce::Image column, thumb;
        int columnMargin = 8, thumbMargin = 16;
        float scale = 1.0f;
        // Where each picture starts inside its rendered area, in physical pixels: the blur leaves
        // transparent borders, which are cut off (drawing them would blend nothing at every step).
        juce::Point<int> columnOrigin, thumbOrigin;
    };

    std::function<void (int division)> onDivisionClicked;
    std::function<void (int division, float value)> onDivisionValueDragged;
    std::function<juce::String (int division, float value)> valueTextFunction;

    int hoveredDivision = -1;
    int hoverY = 0;
    int numDivisions = 0;
    float columnWidth = 20.0f;
    std::vector<bool> emptyDivisions, mutedColumns;
    std::vector<std::pair<juce::Colour, juce::Colour>> colourPairs;
    std::array<size_t, numSliders> divisionColourIndex {};
    int currentDivision = -1;
    bool isPlaying = false;
    std::vector<Fade> fades;
    std::map<size_t, SliderGlowImages> glowCache;
    float cachedScale = 0.0f;

    // The fades' clock; tests replace it to cross the counter's wrap.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };
    int glowRenderCount = 0;

private:
    void dragOutside (const DivisionPitchSlider& from, const juce::MouseEvent& e);
    void drawGlow (juce::Graphics& g, int division, float alpha, float scale);
    // Where a division's two glow pictures go, in the strip's coordinates.
    struct GlowAreas
    {
        juce::Rectangle<float> column, thumb;
    };
    GlowAreas glowAreas (int division) const;
    const SliderGlowImages& glowFor (size_t key, float scale);
    int sliderWidth() const noexcept;

    PitchSliderLookAndFeel pitchSliderLookAndFeel;
    juce::ValueTree pitchSliderStyle;
    // The thumb's metrics from the style, read once: the glows and their repaints use them at every step.
    float thumbWidthMetric = 10.0f, thumbHeightMetric = 4.0f, thumbCornerMetric = 1.0f;
    std::shared_ptr<UIFonts> fonts;
    APVTS& apvts;
    std::array<std::unique_ptr<DivisionPitchSlider>, numSliders> sliders;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numSliders> attachments;
    // The host gestures of the neighbours a drag has painted, open until the drag's press ends
    // (declared after the sliders and attachments: ending one reaches both).
    std::array<std::unique_ptr<juce::Slider::ScopedDragNotification>, numSliders> paintGestures;
    void endPaintGestures();
    juce::Label valueLabel;
    // Room the engine's note-list builder reuses, so a hover does not allocate 64 lists.
    mutable std::vector<std::vector<int>> noteTextChord, noteTextLists;
    std::shared_ptr<GridColours> gridColours;
    bool restyledOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DivisionPitchSliders)
};
