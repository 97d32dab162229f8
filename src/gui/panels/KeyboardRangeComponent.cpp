/*
 * Lays out a "Range" label and a two-value slider in one centred row, with the keyboard below
 * between two scroll buttons. The slider's attachment writes the min and max parameters, and after
 * every slider change keepMinimumSpan restores the eleven-semitone gap. The text box and the
 * accessible thumbs both show note names. The scroll buttons shift the keyboard's lowest visible
 * key, and a switch of instance sync is passed on to the keyboard.
 */
#include "gui/panels/KeyboardRangeComponent.h"

#include "BinaryData.h"
#include "gui/framework/SpeakableMusicText.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/panels/IconDrawables.h"
#include "music/StyleIdentifiers.h"
#include "processor/CorvalinAudioProcessor.h"

namespace
{
// The slider spans 36 to 120, which noteName shows as C1 to C8; the keyboard's available range
// always ends at rangeEnd, and scrolling right stops once key 119 fits.
constexpr int rangeStart = 36, rangeEnd = 120;
constexpr int scrollButtonWidth = 25;
constexpr int highestScrollKey = 119;
} // namespace

KeyboardRangeComponent::ScrollButton::ScrollButton (const juce::String& name, APVTS& s, bool pointsRight)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted), state (s)
{
    setEdgeIndent (8);
    const auto colour = Style::getStateColour (state, IDs::keyboardRangeColour.toString());
    // The black chevron is recoloured to the range colour; if the SVG does not parse, the button
    // is left without an image.
    const auto image = pointsRight ? makeRecolouredIcon (BinaryData::chevronRight_svg, BinaryData::chevronRight_svgSize, juce::Colours::black, colour)
                                   : makeRecolouredIcon (BinaryData::chevronLeft_svg, BinaryData::chevronLeft_svgSize, juce::Colours::black, colour);
    if (image != nullptr)
        setImages (image.get());
    setColour (juce::DrawableButton::backgroundColourId, Style::getStateColour (state, IDs::controlPanelBackground.toString()));
}

void KeyboardRangeComponent::ScrollButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The whole button is filled with its background colour before the base class draws the icon.
    g.fillAll (findColour (juce::DrawableButton::backgroundColourId));
    juce::DrawableButton::paintButton (g, isMouseOver, isButtonDown);
}

juce::String KeyboardRangeComponent::noteName (double note)
{
    // Rounds first so fractional slider values name the nearest note, e.g. 61.4 becomes 61, "C#3".
    return juce::MidiMessage::getMidiNoteName (juce::roundToInt (note), true, true, 3);
}

KeyboardRangeComponent::KeyboardRangeComponent (const juce::String& minId, const juce::String& maxId,
                                                CorvalinAudioProcessor& processor)
    : keyboard (processor, minId, maxId),
      scrollLeftButton ("Left", processor.parameterState, false),
      scrollRightButton ("Right", processor.parameterState, true),
      apvts (processor.parameterState),
      fonts (UIFonts::getInstance()),
      style (Style::getInstance()),
      minParamId (minId),
      maxParamId (maxId)
{
    addAndMakeVisible (rangeLabel);
    rangeLabel.setJustificationType (juce::Justification::centredLeft);
    rangeLabel.setFont (fonts->labelFont);

    addAndMakeVisible (rangeSlider);
    rangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    rangeSlider.setRange (rangeStart, rangeEnd, 1.0);
    rangeSlider.setTextBoxStyle (juce::Slider::TextBoxRight, true, 50, 20);
    rangeSlider.setWantsKeyboardFocus (true);

    const auto textColour = Style::getStateColour (apvts, IDs::textColour.toString());
    const auto rangeColour = Style::getStateColour (apvts, IDs::keyboardRangeColour.toString());
    controlPanelLookAndFeel.setColour (juce::Label::textColourId, textColour);
    controlPanelLookAndFeel.setColour (juce::Slider::textBoxTextColourId, textColour);
    controlPanelLookAndFeel.setColour (juce::Slider::trackColourId, rangeColour);
    for (auto id : { juce::ComboBox::backgroundColourId, juce::ComboBox::arrowColourId,
                     juce::ComboBox::outlineColourId, juce::ComboBox::textColourId })
        controlPanelLookAndFeel.setColour (id, rangeColour);
    setLookAndFeel (&controlPanelLookAndFeel);

    // The attachment needs the parameter IDs already copied into the members above, and
    // thumbAccessibility further down needs this attachment.
    rangeAttachment = std::make_unique<TwoValueSliderAttachment> (apvts, minParamId, maxParamId, rangeSlider);
    rangeAttachment->onSliderValueChange = [this] { keepMinimumSpan(); };
    // Ignores the value it is given and shows both thumbs, e.g. "C1 - C8" for the full range.
    rangeSlider.textFromValueFunction = [this] (double)
    {
        return noteName (rangeSlider.getMinValue()) + " - " + noteName (rangeSlider.getMaxValue());
    };

    addAndMakeVisible (keyboard);
    addAndMakeVisible (scrollLeftButton);
    addAndMakeVisible (scrollRightButton);
    scrollLeftButton.onClick = [this] { scrollLeft(); };
    scrollRightButton.onClick = [this] { scrollRight(); };

    // The text function was set after the attachment filled in the values, so the box is refreshed
    // here to show the note pair at once.
    rangeSlider.updateText();

    setTitle ("Keyboard Range");
    setDescription ("Keyboard range control with slider and visual keyboard display");
    // As a focus container, keyboard focus moves among the slider, keyboard and buttons before
    // leaving this component.
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    rangeSlider.setTitle ("Range Slider");
    rangeSlider.setDescription ("Two-value slider to set minimum and maximum MIDI note range");

    thumbAccessibility = std::make_unique<TwoValueSliderAccessibility> (rangeSlider, *rangeAttachment);
    thumbAccessibility->minThumb.setTitle ("Range Minimum");
    thumbAccessibility->maxThumb.setTitle ("Range Maximum");
    for (auto* thumb : { &thumbAccessibility->minThumb, &thumbAccessibility->maxThumb })
        thumb->textFromValue = [] (double value) { return toSpeakableMusicText (noteName (value)); };
}

KeyboardRangeComponent::~KeyboardRangeComponent()
{
    // Clears the look-and-feel pointer before the member it points to is destroyed with this
    // component.
    setLookAndFeel (nullptr);
}

void KeyboardRangeComponent::instanceSyncStateChanged()
{
    keyboard.attachToSharedState();
}

void KeyboardRangeComponent::keepMinimumSpan()
{
    auto low = juce::roundToInt (rangeSlider.getMinValue());
    auto high = juce::roundToInt (rangeSlider.getMaxValue());
    // For example, low 60 and high 75 span 15, so nothing changes.
    if (high - low >= minimumSpan)
        return;

    // The thumb that moved keeps its place where it can; the other one is pushed away. The
    // parameters still hold the values from before this move.
    const auto* lowParameter = apvts.getParameter (minParamId);
    const auto previousLow = lowParameter != nullptr ? juce::roundToInt (lowParameter->convertFrom0to1 (lowParameter->getValue())) : low;
    // Thumb 1 is the minimum and 2 the maximum. When neither is being dragged, the low thumb
    // counts as moved if it differs from the parameter's old value. Without that parameter, the
    // high thumb is taken as the one that moved.
    const auto lowMoved = rangeSlider.getThumbBeingDragged() == 1
                       || (rangeSlider.getThumbBeingDragged() != 2 && low != previousLow);

    if (lowMoved)
    {
        // Low 60 moved up to high 65 gives high 71; low 115 gives high min(120, 126) = 120 and
        // then low 109, so the moved thumb gives way only at the end of the range.
        high = juce::jmin (rangeEnd, low + minimumSpan);
        low = high - minimumSpan;
    }
    else
    {
        // High moved down to 40 with low 36 gives low max(36, 29) = 36 and high 47.
        low = juce::jmax (rangeStart, high - minimumSpan);
        high = low + minimumSpan;
    }
    // Both thumbs are set in one call, so the slider never holds a span below the minimum.
    rangeSlider.setMinAndMaxValues (low, high, juce::dontSendNotification);
}

void KeyboardRangeComponent::scrollLeft()
{
    const auto first = keyboard.getLowestVisibleKey();
    // Near the start the keyboard snaps to 36: first 38 gives 36, first 50 gives 48.
    const auto target = first < rangeStart + 3 ? rangeStart : first - 2;
    // The available range is made to start at the target so keys below the first visible one
    // cannot be reached. It is reset only when it differs.
    if (keyboard.getRangeStart() != target || keyboard.getRangeEnd() != rangeEnd)
        keyboard.setAvailableRange (juce::jlimit (0, 127, target), rangeEnd);
    keyboard.setLowestVisibleKey (target);
}

void KeyboardRangeComponent::scrollRight()
{
    const auto first = keyboard.getLowestVisibleKey();
    auto last = first;
    // Counts up from the first key while the next key's right edge still fits inside the
    // keyboard's width, leaving last as the highest fully shown key, never above 119.
    while (last < highestScrollKey && keyboard.getRectangleForKey (last + 1).getRight() <= (float) keyboard.getWidth())
        ++last;

    // The step shrinks as key 119 comes into view: first 60 with last 100 gives 62, last 118 gives
    // 61, and last 119 keeps 60.
    const auto target = first < rangeStart - 2 ? rangeStart : first + juce::jmin (2, highestScrollKey - last);
    if (keyboard.getRangeStart() != target || keyboard.getRangeEnd() != rangeEnd)
        keyboard.setAvailableRange (juce::jlimit (0, 127, target), rangeEnd);
    keyboard.setLowestVisibleKey (target);
}

void KeyboardRangeComponent::resized()
{
    const auto controls = style->tree.getChildWithName (IDs::Controls);
    const auto keyboardSection = style->tree.getChildWithName (IDs::KeyboardRangeComponent);
    const auto w = getWidth(), h = getHeight();

    // The row is the style's slider width plus label width, centred when the component is wider
    // and clipped to its width when narrower.
    const auto total = (int) keyboardSection.getProperty (IDs::rangeSliderWidth) + (int) controls.getProperty (IDs::leftLabelWidth);
    const auto x0 = juce::jmax (0, (w - total) / 2);
    const auto rowWidth = juce::jmin (total, w);
    const auto labelWidth = juce::jmin (rowWidth, (int) controls.getProperty (IDs::leftLabelWidth));
    // The row height is clamped into the component's height, and the gap below it into what
    // remains, so the keyboard's height never goes negative.
    const auto rowHeight = juce::jlimit (0, h, (int) controls.getProperty (IDs::sliderHeight));

    rangeLabel.setBounds (x0, 0, labelWidth, rowHeight);
    rangeSlider.setBounds (x0 + labelWidth, 0, juce::jmax (0, rowWidth - labelWidth), rowHeight);
    // The accessible thumbs are placed from the slider's new bounds, so this must follow its
    // setBounds.
    thumbAccessibility->updateThumbBounds();

    const auto gap = juce::jlimit (0, h - rowHeight, (int) controls.getProperty (IDs::margin));
    const auto y = rowHeight + gap;
    const auto keyboardHeight = h - y;

    // Each button is at most 25 wide and shrinks when the component is narrower: width 40 gives
    // left 25, right 15 and a keyboard of width 0.
    const auto leftWidth = juce::jmin (w, scrollButtonWidth);
    const auto rightWidth = juce::jmin (w - leftWidth, scrollButtonWidth);
    scrollLeftButton.setBounds (0, y, leftWidth, keyboardHeight);
    scrollRightButton.setBounds (w - rightWidth, y, rightWidth, keyboardHeight);
    keyboard.setBounds (leftWidth, y, w - leftWidth - rightWidth, keyboardHeight);
}

std::unique_ptr<juce::AccessibilityHandler> KeyboardRangeComponent::createAccessibilityHandler()
{
    // As a group, assistive technology presents the label, slider, keyboard and buttons as one
    // control.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}
