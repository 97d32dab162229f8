/*
 * Tests the keyboard range panel: a two-thumb slider bound to a low and a high parameter above a
 * scrollable keyboard. The keyboard dims keys outside the range, lights the hovered grid row's
 * chord and draws sounding output notes as pressed. The fixture puts one component on the desktop
 * at editor size. Its helpers set a range as the host would and sample the rendered colour of a
 * white key. The tests cover the eleven-semitone minimum span, note-name text, host changes from
 * another thread, scroll limits, highlighting from shared or per-instance state, the cached
 * resting picture and repainting without a polling timer.
 */
#include "PanelTestSupport.h"

#include "gui/framework/GridColours.h"
#include "gui/panels/KeyboardRangeComponent.h"
#include "support/RepaintSpy.h"
#include "support/SliderTextBox.h"
#include "music/HarmonicTypes.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace
{
using paneltest::valueOf;

class KeyboardRangeTest : public OpenEditorTest
{
protected:
    KeyboardRangeTest()
    {
        range.setSize (800, 105);
        editortest::moveTo (range); // on the desktop, as in the editor
    }

    void setRange (int low, int high)
    {
        // Dropping the low value to 36 first keeps it under any new high value, so neither step
        // crosses the other. For example, going from 100-120 to 60-72, setting high to 72 directly
        // would put it below the old low of 100.
        paneltest::setFromHost (lowParameter, 36.0f);
        paneltest::setFromHost (highParameter, (float) high);
        paneltest::setFromHost (lowParameter, (float) low);
        pumpMessages (5);
    }

    // Colour of the lower part of a white key, away from black keys and labels.
    juce::Colour whiteKeyColour (int note)
    {
        const auto key = range.keyboard.getRectangleForKey (note);
        const auto image = range.keyboard.createComponentSnapshot (range.keyboard.getLocalBounds(), true, 1.0f);
        // Sampled at 70% of the key's height, below where black keys and labels reach.
        return image.getPixelAt (juce::roundToInt (key.getCentreX()), juce::roundToInt (key.getY() + key.getHeight() * 0.7f));
    }

    juce::RangedAudioParameter& lowParameter = *processor.parameters.corvalinRangeBottom;
    juce::RangedAudioParameter& highParameter = *processor.parameters.corvalinRangeTop;
    KeyboardRangeComponent range { "corvalinRangeBottom", "corvalinRangeTop", processor };
};

TEST_F (KeyboardRangeTest, TheRangeKeepsElevenSemitonesByPushingTheOtherThumb)
{
    // A thumb set within eleven semitones of the other pushes it. For example, 60-72 with the low
    // moved to 65 pushes the high to 65 + 11 = 76. For 100-120 with the low moved to 115, the high
    // cannot pass 120, so the low settles at 120 - 11 = 109.
    const struct { int low, high; bool moveLow; int to; int expectedLow, expectedHigh; } cases[] = {
        { 60, 72, true, 61, 61, 72 },    // exactly eleven: nothing pushed
        { 60, 72, true, 65, 65, 76 },
        { 60, 72, false, 70, 59, 70 },
        { 100, 120, true, 115, 109, 120 }, // the top of the range stops the push
        { 36, 60, false, 40, 36, 47 },     // so does the bottom
        { 60, 72, true, 100, 72, 83 },     // a thumb set past the other stops at it
        { 100, 120, false, 105, 94, 105 },
    };
    for (const auto& c : cases)
    {
        setRange (c.low, c.high);
        auto& thumb = c.moveLow ? range.thumbAccessibility->minThumb : range.thumbAccessibility->maxThumb;
        thumb.setThumbValue (c.to);
        pumpMessages (5);
        EXPECT_EQ (valueOf (lowParameter), (float) c.expectedLow) << c.low << "-" << c.high << " to " << c.to;
        EXPECT_EQ (valueOf (highParameter), (float) c.expectedHigh) << c.low << "-" << c.high << " to " << c.to;
    }

    // Dragging the maximum down into the minimum pushes the minimum down.
    setRange (60, 72);
    // Maps a slider value to its x position, at a y inside the slider.
    const auto at = [this] (double v) { return juce::Point<float> (range.rangeSlider.getPositionOfValue (v), 10.0f); };
    // Drags the maximum thumb from 72 down to 64, which pushes the low value down to 53.
    editortest::drag (range.rangeSlider, { at (72.0), at (66.0), at (64.0) });
    pumpMessages (10);
    // Only near, because a pixel position converts back to a value with rounding; the span must
    // still be exact.
    EXPECT_NEAR (valueOf (highParameter), 64.0f, 1.0f);
    EXPECT_EQ (valueOf (highParameter) - valueOf (lowParameter), 11.0f);
}

TEST_F (KeyboardRangeTest, TheValueTextNamesNotesWithMiddleCInOctaveThree)
{
    // The default corvalin range is 60-72. With middle C named C3, that reads C3 - C4.
    EXPECT_EQ (range.rangeSlider.getTextFromValue (0.0), "C3 - C4");

    KeyboardRangeComponent melody ("melodyRangeBottom", "melodyRangeTop", processor);
    // The melody range starts at 55-79 under the same naming.
    EXPECT_EQ (melody.rangeSlider.getTextFromValue (0.0), "G2 - G4");

    // A loaded state shows in the text box too, not only in the thumbs.
    CorvalinAudioProcessor other;
    // 48 and 84 read C2 and C5.
    paneltest::setFromHost (*other.parameters.corvalinRangeBottom, 48.0f);
    paneltest::setFromHost (*other.parameters.corvalinRangeTop, 84.0f);
    juce::MemoryBlock project;
    other.getStateInformation (project);
    // Loads the other processor's saved state into the tested one, as opening a project does.
    processor.setStateInformation (project.getData(), (int) project.getSize());
    pumpMessages (10);
    auto* textBox = textBoxOf (range.rangeSlider);
    ASSERT_NE (textBox, nullptr);
    EXPECT_EQ (textBox->getText(), "C2 - C5");
}

TEST_F (KeyboardRangeTest, AutomationFromAnotherThreadWaitsForTheMessageLoop)
{
    std::thread automation ([this] { paneltest::setFromHost (lowParameter, 50.0f); });
    // Joining ensures the host's write has finished before the keyboard is checked.
    automation.join();
    EXPECT_EQ (range.keyboard.getRangeLow(), 60) << "nothing the keyboard paints was written on that thread";
    // The new low value reaches the keyboard and the slider only once the message loop runs.
    EXPECT_TRUE (pumpUntil ([this] { return range.keyboard.getRangeLow() == 50; }));
    EXPECT_EQ (range.rangeSlider.getMinValue(), 50.0);
}

TEST_F (KeyboardRangeTest, ScrollingStopsAtBothEnds)
{
    // More clicks than either way needs: the arrows must take every one and stop at the end.
    auto& keyboard = range.keyboard;
    editortest::ClickCount lefts (range.scrollLeftButton), rights (range.scrollRightButton);
    for (int i = 0; i < 10; ++i)
        editortest::click (range.scrollLeftButton);
    EXPECT_EQ (lefts.get(), 10);
    // 36 is the lowest key the view can show.
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 36);
    EXPECT_EQ (keyboard.getRangeStart(), 36);

    editortest::click (range.scrollRightButton);
    // One step right moves the view to 38, the next white key.
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 38);

    for (int i = 0; i < 60; ++i)
        editortest::click (range.scrollRightButton);
    const auto last = keyboard.getLowestVisibleKey();
    EXPECT_LE (keyboard.getRectangleForKey (119).getRight(), (float) keyboard.getWidth()) << "key 119 is in view";
    // At the right end, key 119 fits inside the keyboard and key 120 reaches the right edge.
    EXPECT_GT (keyboard.getRectangleForKey (120).getRight(), (float) keyboard.getWidth() - 1.0f) << "and scrolled no further";
    editortest::click (range.scrollRightButton);
    // 1 + 60 + 1 clicks, every one received even when the view no longer moves.
    EXPECT_EQ (rights.get(), 62);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), last);

    for (int i = 0; i < 60; ++i)
        editortest::click (range.scrollLeftButton);
    // 10 earlier clicks plus these 60.
    EXPECT_EQ (lefts.get(), 70);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 36);
}

TEST_F (KeyboardRangeTest, TheHoveredRowsChordLightsUpInsideTheRangeOnly)
{
    auto& shared = processor.getSharedState();
    shared.setHarmonicTypeId ("overtone_1");
    shared.setTonic (0);
    auto& temporary = processor.temporaryState;
    auto& keyboard = range.keyboard;
    const auto& chords = harmonicTypes[0].chords;
    const auto& lastChord = chords.back();

    // A white key of the hovered chord inside the range, and the same pitch class above it.
    int inside = -1;
    // Picks the first white key of the last chord over tonic 0 that lies inside the default 60-72
    // range.
    for (const auto pitchClass : lastChord)
        if (! juce::MidiMessage::isMidiNoteBlack (60 + pitchClass) && 60 + pitchClass <= 72 && inside < 0)
            inside = 60 + pitchClass;
    ASSERT_GE (inside, 0);
    // Two octaves up, the same pitch class falls outside the range.
    const auto above = inside + 24;
    const auto bright = GridColours::getInstance()->getColour (0, IDs::bright);

    // The test expects hovered row 0 to light the last chord's keys, with colour index 0.
    temporary.setProperty (IDs::hoveredRow, 0, nullptr);
    EXPECT_EQ (keyboard.getHighlightColourIndex (inside), 0);
    EXPECT_EQ (whiteKeyColour (inside), bright);
    EXPECT_NE (whiteKeyColour (above), bright) << "outside the chosen range the key stays dimmed";

    // While a phrase marker is being placed, nothing is highlighted, and removing the flag
    // restores the highlight.
    temporary.setProperty (IDs::phraseBeginningAdjustmentActive, true, nullptr);
    EXPECT_EQ (keyboard.getHighlightColourIndex (inside), -1) << "not while a phrase marker is placed";
    temporary.removeProperty (IDs::phraseBeginningAdjustmentActive, nullptr);
    EXPECT_EQ (keyboard.getHighlightColourIndex (inside), 0);

    // -1 means no row is hovered.
    temporary.setProperty (IDs::hoveredRow, -1, nullptr);
    EXPECT_EQ (keyboard.getHighlightColourIndex (inside), -1);

    temporary.setProperty (IDs::hoveredRow, 0, nullptr);
    // An id with the custom_ prefix switches the highlight off even though a row is hovered.
    shared.setHarmonicTypeId ("custom_1700000000000");
    EXPECT_EQ (keyboard.getHighlightColourIndex (inside), -1) << "no highlight for a custom harmony";
}

TEST_F (KeyboardRangeTest, WithInstanceSyncOffTheHighlightFollowsTheInstancesOwnState)
{
    auto& global = processor.getSharedState();
    global.setHarmonicTypeId ("overtone_1");
    global.setTonic (0);
    processor.setInstanceSyncEnabled (false);
    // Turning sync off takes effect here only once the component is told, and getSharedState then
    // returns the instance's own tree.
    range.instanceSyncStateChanged(); // as the bottom panel passes it on
    auto& own = processor.getSharedState();
    processor.temporaryState.setProperty (IDs::hoveredRow, 0, nullptr);

    // Pitch classes lit in one octave, against those of the last chord over a tonic.
    const auto lit = [this]
    {
        std::set<int> classes;
        for (int note = 48; note < 60; ++note)
            if (range.keyboard.getHighlightColourIndex (note) == 0)
                classes.insert (note % 12);
        return classes;
    };
    // Transposes the last chord to a tonic, wrapping each pitch class into 0-11.
    const auto chordOver = [] (int tonic)
    {
        std::set<int> classes;
        for (const auto pitchClass : harmonicTypes[0].chords.back())
            classes.insert ((tonic + pitchClass) % 12);
        return classes;
    };

    own.setTonic (5);
    EXPECT_EQ (lit(), chordOver (5));

    // A tonic in the global tree must not move the highlight while sync is off.
    global.setTonic (7);
    EXPECT_EQ (lit(), chordOver (5)) << "the shared tree is not the one the grid shows";

    own.setTonic (2);
    EXPECT_EQ (lit(), chordOver (2));
}
} // namespace

TEST_F (KeyboardRangeTest, TheRestingPictureFollowsTheRangeAndSoundingKeys)
{
    auto& keyboard = range.keyboard;
    setRange (60, 72);
    const auto inRange = whiteKeyColour (64);
    const auto dimmed = whiteKeyColour (76);
    ASSERT_NE (inRange, dimmed);
    // renderCount tells whether sampling the keys again drew the resting picture anew.
    const auto made = keyboard.restingPicture.renderCount;
    EXPECT_EQ (whiteKeyColour (64), inRange);
    EXPECT_EQ (keyboard.restingPicture.renderCount, made) << "keys at rest are copied, not drawn";

    // Widening the range to 84 brings key 76 into the lit part.
    setRange (60, 84);
    EXPECT_EQ (whiteKeyColour (76), inRange) << "the wider range lights the key up";

    // A note on the processor's output keyboard state must change the key's colour, and its note
    // off restores it.
    processor.outputKeyboardState.noteOn (1, 64, 1.0f);
    EXPECT_NE (whiteKeyColour (64), inRange) << "a sounding key is drawn down";
    processor.outputKeyboardState.noteOff (1, 64, 0.0f);
    EXPECT_EQ (whiteKeyColour (64), inRange);
}

TEST_F (KeyboardRangeTest, ASoundingKeyRepaintsAndNoTimerRunsAfterIt)
{
    auto& keyboard = range.keyboard;
    // At rest the keyboard runs no polling.
    EXPECT_FALSE (keyboard.pollsKeyStates()) << "nothing wakes the message thread while no note changes";

    editortest::RepaintSpy spy (keyboard);
    // Lets the paints that follow creation finish before recording starts.
    pumpMessages (20);

    for (const auto on : { true, false })
    {
        spy.painted.clear();
        // As the processor replays its output on the message thread.
        if (on)
            processor.outputKeyboardState.noteOn (1, 64, 1.0f);
        else
            processor.outputKeyboardState.noteOff (1, 64, 0.0f);
        // Rounded out to whole pixels so it can be compared with the repainted area.
        const auto key = keyboard.getRectangleForKey (64).getSmallestIntegerContainer();
        EXPECT_TRUE (pumpUntil ([&] { return spy.painted.intersects (key); }, 1000)) << on;
        // Once the key has been repainted, polling must stop again, after the note on as well as
        // the note off.
        EXPECT_TRUE (pumpUntil ([&] { return ! keyboard.pollsKeyStates(); }, 200)) << "the check stops with the notes";
    }
}
