#include "gui/panels/CustomKeyboardComponent.h"

#include "engine/ValueTreeChangeCallback.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/TreePropertyWatch.h"
#include "gui/framework/UIFonts.h"
#include "gui/panels/IconDrawables.h"
#include "music/HarmonicTypes.h"
#include "music/StyleIdentifiers.h"
#include "processor/CorvalinAudioProcessor.h"

namespace
{
constexpr int lowestKey = 36, highestKey = 120;
}

CustomKeyboardComponent::CustomKeyboardComponent (CorvalinAudioProcessor& p, const juce::String& minParamId,
                                                  const juce::String& maxParamId)
    : juce::MidiKeyboardComponent (p.outputKeyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      processor (p),
      apvts (p.parameterState),
      labelFont (juce::Font (UIFonts::getInstance()->accentRegularTypeface)),
      style (Style::getInstance()),
      gridColours (GridColours::getInstance()),
      keyboardStyle (style->tree.getChildWithName (IDs::KeyboardRangeComponent)),
      coloursStyle (style->tree.getChildWithName (IDs::Colours))
{
    highlightedNotes.fill (-1);

    setKeyWidth ((float) keyboardStyle.getProperty (IDs::keyWidth, 21));
    setAvailableRange (lowestKey, highestKey);
    setScrollButtonsVisible (false);

    const auto colour = [this] (const juce::Identifier& key) { return Style::getStateColour (apvts, key.toString()); };
    setColour (whiteNoteColourId, colour (IDs::midiKeyboardWhiteKeyColour));
    setColour (blackNoteColourId, colour (IDs::midiKeyboardBlackKeyColour));
    setColour (keySeparatorLineColourId, colour (IDs::controlPanelBackground));
    setColour (mouseOverKeyOverlayColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    setColour (textLabelColourId, colour (IDs::midiKeyboardTextColour));
    setColour (keyDownOverlayColourId, colour (IDs::midiKeyboardKeyDownOverlayColour));
    setColour (upDownButtonBackgroundColourId, juce::Colours::black);
    setColour (shadowColourId, juce::Colours::black);
    setColour (upDownButtonArrowColourId, juce::Colour (0xff808080));
    outlineColour = colour (IDs::midiKeyboardOutlineColour);
    panelBackground = colour (IDs::controlPanelBackground);
    arrowColour = colour (IDs::mainBackgroundColour);

    for (const auto& entry : gridColours->tree)
        colourPairs.emplace_back (juce::Colour::fromString (entry.getProperty (IDs::dark).toString()),
                                  juce::Colour::fromString (entry.getProperty (IDs::bright).toString()));

    // Parameter attachments, not parameter listeners: automation may change the range on the
    // audio thread, and what paint reads is written here on the message thread only.
    if (auto* low = apvts.getParameter (minParamId))
        lowAttachment = std::make_unique<juce::ParameterAttachment> (*low, [this] (float v) { rangeLow = juce::roundToInt (v); repaint(); });
    if (auto* high = apvts.getParameter (maxParamId))
        highAttachment = std::make_unique<juce::ParameterAttachment> (*high, [this] (float v) { rangeHigh = juce::roundToInt (v); repaint(); });
    for (auto* attachment : { lowAttachment.get(), highAttachment.get() })
        if (attachment != nullptr)
            attachment->sendInitialUpdate();

    // Only what the highlight shows: the transport mirrored in the same tree changes at every division.
    temporaryStateCallback = std::make_unique<TreePropertyWatch> (
        processor.temporaryState,
        std::vector<juce::Identifier> { IDs::hoveredRow, IDs::phraseBeginningAdjustmentActive, IDs::phraseEndingAdjustmentActive },
        [this] { updateHighlight(); });
    attachToSharedState();

    // JUCE's keyboard checks its state for changed keys 20 times a second for as long as it
    // exists, sounding or not; an open editor would wake the host's message thread for nothing
    // while the transport stands. The state tells its listeners of every note on and off, so
    // the check runs only from a note's change until its next tick (at the same 20 Hz while
    // notes keep changing: sounding keys are drawn, not copied, and more often would cost more).
    keyStatePolling().stopTimer();
    processor.outputKeyboardState.addListener (&keyStateWatch);
}

CustomKeyboardComponent::~CustomKeyboardComponent()
{
    processor.outputKeyboardState.removeListener (&keyStateWatch);
    cancelPendingUpdate();
}

juce::Timer& CustomKeyboardComponent::keyStatePolling()
{
    // The timer is a private base of juce::MidiKeyboardComponent; only a C-style cast reaches it.
    return (juce::Timer&) static_cast<juce::MidiKeyboardComponent&> (*this);
}

bool CustomKeyboardComponent::pollsKeyStates() const
{
    return const_cast<CustomKeyboardComponent*> (this)->keyStatePolling().isTimerRunning();
}

void CustomKeyboardComponent::handleAsyncUpdate()
{
    if (! keyStatePolling().isTimerRunning())
        keyStatePolling().startTimerHz (20);
}

void CustomKeyboardComponent::timerCallback()
{
    // JUCE's check repaints the keys whose drawn state differs from the state's; the next note
    // change starts it again.
    keyStatePolling().stopTimer();
    juce::MidiKeyboardComponent::timerCallback();
}

void CustomKeyboardComponent::attachToSharedState()
{
    sharedStateCallback = std::make_unique<ValueTreeChangeCallback> (processor.getSharedState().state,
                                                                     [this] { updateHighlight(); }, true);
}

int CustomKeyboardComponent::getHighlightColourIndex (int note) const noexcept
{
    return juce::isPositiveAndBelow (note, (int) highlightedNotes.size()) ? highlightedNotes[(size_t) note] : -1;
}

void CustomKeyboardComponent::updateHighlight()
{
    highlightedNotes.fill (-1);

    const auto& temporary = processor.temporaryState;
    const auto placingMarker = (bool) temporary.getProperty (IDs::phraseBeginningAdjustmentActive, false)
                            || (bool) temporary.getProperty (IDs::phraseEndingAdjustmentActive, false);
    const auto row = (int) temporary.getProperty (IDs::hoveredRow, -1);

    // The grid shows the chords of the state the instance uses, so the highlight does too.
    const auto& shared = processor.getSharedState();
    const auto type = shared.getHarmonicType();

    if (! placingMarker && row >= 0 && type > 0 && type <= (int) harmonicTypes.size() && ! colourPairs.empty())
    {
        const auto& chords = harmonicTypes[(size_t) (type - 1)].chords;
        if (row < (int) chords.size())
        {
            const auto& chord = chords[chords.size() - 1 - (size_t) row];
            const auto colourIndex = row % (int) colourPairs.size();
            const auto tonic = shared.getTonic();

            for (const auto pitchClass : chord)
                for (int octave = 0; octave <= 10; ++octave)
                {
                    const auto note = ((tonic + pitchClass) % 12 + 12) % 12 + 12 * octave;
                    if (note >= getRangeStart() && note <= getRangeEnd() && note < (int) highlightedNotes.size())
                        highlightedNotes[(size_t) note] = colourIndex;
                }
        }
    }

    repaint();
}

juce::Colour CustomKeyboardComponent::keyColour (int note, int baseColourId, bool isDown, bool isOver) const
{
    const auto inRange = note >= rangeLow && note <= rangeHigh;
    const auto highlight = getHighlightColourIndex (note);

    auto colour = inRange && highlight >= 0 ? colourPairs[(size_t) highlight].second : findColour (baseColourId);
    if (isDown)
        colour = colour.overlaidWith (findColour (keyDownOverlayColourId));
    if (isOver)
        colour = colour.overlaidWith (findColour (mouseOverKeyOverlayColourId));
    return colour;
}

bool CustomKeyboardComponent::showsRestingKeys() const
{
    // JUCE draws a key down for any of the state's channels it listens to; all sixteen is the safe side.
    if (isMouseOverOrDragging (true))
        return false;
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
        if (processor.outputKeyboardState.isNoteOnForChannels (0xffff, note))
            return false;
    return true;
}

juce::int64 CustomKeyboardComponent::restingLook() const
{
    auto hash = (juce::uint64) 14695981039346656037ull;
    const auto add = [&hash] (juce::uint64 value)
    {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (const auto value : { rangeLow, rangeHigh, getRangeStart(), getRangeEnd(), getLowestVisibleKey(), getOctaveForMiddleC() })
        add ((juce::uint64) (juce::int64) value);
    // The first key's left edge also carries a scroll position between two keys.
    for (const auto value : { getRectangleForKey (getRangeStart()).getX(), getKeyWidth(), getBlackNoteLengthProportion(), getBlackNoteWidthProportion() })
        add ((juce::uint64) juce::roundToInt (value * 4096.0f));
    for (const auto note : highlightedNotes)
        add ((juce::uint64) (juce::int64) note);
    for (const auto id : { whiteNoteColourId, blackNoteColourId, keySeparatorLineColourId, textLabelColourId, shadowColourId })
        add (findColour (id).getARGB());
    add (outlineColour.getARGB());
    return (juce::int64) hash;
}

void CustomKeyboardComponent::paint (juce::Graphics& g)
{
    // At rest (no key sounding, no pointer on it) the keyboard is a picture made once per range,
    // highlight, scroll position and size; a sounding key repaints only its own area, keys drawn.
    if (! showsRestingKeys())
    {
        juce::MidiKeyboardComponent::paint (g);
        return;
    }
    restingPicture.draw (g, this, getLocalBounds(), restingLook(), findColour (whiteNoteColourId).isOpaque(),
                         [this] (juce::Graphics& picture) { juce::MidiKeyboardComponent::paint (picture); });
}

void CustomKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    // A sounding note repaints only its key: the keys outside that area cost paths and text for nothing.
    if (! g.clipRegionIntersects (area.getSmallestIntegerContainer().expanded (2)))
        return;

    auto colour = keyColour (note, whiteNoteColourId, isDown, isOver);
    if (note < rangeLow || note > rangeHigh)
        colour = darkenedBy (colour, (float) coloursStyle.getProperty (IDs::midiKeyboardWhiteKeyDisabledDarker));

    const auto corner = (float) keyboardStyle.getProperty (IDs::cornerSize);
    g.setColour (colour);
    g.fillRoundedRectangle (area.expanded (1.0f, 0.0f), corner);

    const auto text = getWhiteNoteText (note);
    if (text.isNotEmpty())
    {
        const auto height = juce::jmin (0.9f * getKeyWidth(), 10.0f);
        g.setColour (textColour);
        g.setFont (labelFont.withHeight (height).withHorizontalScale (0.8f));
        g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
    }

    if (! lineColour.isTransparent())
    {
        const auto thickness = (float) keyboardStyle.getProperty (IDs::outlineThickness);
        g.setColour (lineColour);
        g.fillRect (area.withWidth (thickness));
        if (note == getRangeEnd())
            g.fillRect (area.withTrimmedLeft (area.getWidth() - thickness));
    }
}

void CustomKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool isOver, juce::Colour)
{
    if (! g.clipRegionIntersects (area.getSmallestIntegerContainer().expanded (2)))
        return;

    auto colour = keyColour (note, blackNoteColourId, isDown, isOver);
    if (note < rangeLow || note > rangeHigh)
        colour = brightenedBy (colour, (float) coloursStyle.getProperty (IDs::midiKeyboardBlackKeyDisabledBrighter));

    const auto corner = (float) keyboardStyle.getProperty (IDs::cornerSize);
    const auto thickness = (float) keyboardStyle.getProperty (IDs::outlineThickness);
    juce::Path key;
    key.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner,
                             false, false, true, true);
    g.setColour (colour);
    g.fillPath (key);
    // Both colours go over the same outline: build it once (stroking is most of a key's cost).
    juce::Path outline;
    juce::PathStrokeType (thickness).createStrokedPath (outline, key, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    g.setColour (outlineColour);
    g.fillPath (outline);
    g.setColour (findColour (keySeparatorLineColourId));
    g.fillPath (outline);
}

void CustomKeyboardComponent::drawUpDownButton (juce::Graphics& g, int w, int h, bool isMouseOver,
                                                bool isButtonPressed, bool movesOctavesUp)
{
    g.fillAll (panelBackground);

    const auto s = (float) keyboardStyle.getProperty (IDs::arrowButtonSize);
    const auto cx = (float) w / 2.0f, cy = (float) h / 2.0f;
    const auto tip = movesOctavesUp ? cx + 0.4f * s : cx - 0.4f * s;
    const auto base = movesOctavesUp ? cx - 0.4f * s : cx + 0.4f * s;

    juce::Path arrow;
    arrow.addTriangle (tip, cy, base, cy - 0.5f * s, base, cy + 0.5f * s);

    auto colour = arrowColour;
    if (isButtonPressed)
        colour = darkenedBy (colour, 0.2f);
    else if (isMouseOver)
        colour = brightenedBy (colour, 0.1f);
    g.setColour (colour);
    g.fillPath (arrow);
}
