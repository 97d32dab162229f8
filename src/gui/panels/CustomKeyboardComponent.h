#pragma once

#include "gui/framework/CachedPicture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class APVTS;
class CorvalinAudioProcessor;
class GridColours;
class SharedState;
class Style;
class TreePropertyWatch;
class ValueTreeChangeCallback;

// The piano under a range slider: shows the instance's generated notes, dims the keys outside
// the chosen range and colours the notes of the hovered grid row's chord in that row's colour.
// Message thread only: the range arrives through parameter attachments, which move host
// changes from any thread to the message thread.
class CustomKeyboardComponent : public juce::MidiKeyboardComponent, private juce::AsyncUpdater
{
public:
    CustomKeyboardComponent (CorvalinAudioProcessor& processor, const juce::String& minParamId,
                             const juce::String& maxParamId);
    ~CustomKeyboardComponent() override;

    // Listens to the shared state the instance uses now (after an instance-sync switch).
    void attachToSharedState();

    // Rebuilds the highlighted notes from the hovered row, the harmony and the tonic.
    void updateHighlight();

    int getRangeLow() const noexcept { return rangeLow; }
    int getRangeHigh() const noexcept { return rangeHigh; }
    // Index into the grid colours of a highlighted note, -1 when it is not highlighted.
    int getHighlightColourIndex (int note) const noexcept;

    void paint (juce::Graphics&) override;
    void drawUpDownButton (juce::Graphics&, int w, int h, bool isMouseOver, bool isButtonPressed,
                           bool movesOctavesUp) override;
    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

    // The picture of the keys at rest; a test's figure is how often it was made.
    CachedPicture restingPicture;

    // True while JUCE's own 20 Hz check of the keys' states runs (a test's figure: only after a
    // note changed).
    bool pollsKeyStates() const;

private:
    // A note on or off starts the keys' check (from any thread the state is played on).
    struct KeyStateWatch : juce::MidiKeyboardState::Listener
    {
        explicit KeyStateWatch (CustomKeyboardComponent& k) : keyboard (k) {}
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { keyboard.triggerAsyncUpdate(); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { keyboard.triggerAsyncUpdate(); }
        CustomKeyboardComponent& keyboard;
    };
    void handleAsyncUpdate() override;
    void timerCallback() override;
    juce::Timer& keyStatePolling();

    // True while no key sounds and no pointer is on the keyboard: then it paints from its picture.
    bool showsRestingKeys() const;
    // Everything the resting keys' look depends on, as one number.
    juce::int64 restingLook() const;
    juce::Colour keyColour (int note, int baseColourId, bool isDown, bool isOver) const;

    CorvalinAudioProcessor& processor;
    APVTS& apvts;
    juce::Font labelFont;
    std::shared_ptr<Style> style;
    std::shared_ptr<GridColours> gridColours;
    juce::ValueTree keyboardStyle, coloursStyle;
    juce::Colour outlineColour, panelBackground, arrowColour; // the instance's scheme, read once
    int rangeLow = 0, rangeHigh = 127;
    std::array<int, 128> highlightedNotes; // note -> index into colourPairs, -1 none
    std::vector<std::pair<juce::Colour, juce::Colour>> colourPairs; // {dark, bright} per grid colour
    std::unique_ptr<juce::ParameterAttachment> lowAttachment, highAttachment;
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback;
    std::unique_ptr<TreePropertyWatch> temporaryStateCallback;
    KeyStateWatch keyStateWatch { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomKeyboardComponent)
};
