/*
 * Exercises the per-division pitch slider strip, first on its own and then inside the open editor.
 * The fixture builds a strip of sixteen 20-pixel columns on the processor's parameter state and
 * records what its drag and click callbacks report. Each test compares those reports with slider
 * values, colours, accessibility text or rendered pixels. The second part logs what a host hears
 * from the division pitch parameters, and checks that strokes, keys and assistive input each
 * arrive as whole gestures. It also checks that the value label names the note the engine later
 * plays.
 */
#include "GridFixture.h"

#include "gui/grid/DivisionPitchSliders.h"
#include "gui/main/MainComponent.h"
#include "gui/panels/KeyboardRangeComponent.h"
#include "processor/Parameters.h"
#include "support/EditorTestHarness.h"
#include "support/MelodyTestAccess.h"
#include "support/OpenEditorTest.h"
#include "support/RepaintSpy.h"

#include <map>

namespace
{
// Holds one strip plus the two logs its callbacks fill, so each test can compare what a gesture
// reported with what the sliders show.
class DivisionPitchSlidersTest : public GridFixture
{
protected:
    DivisionPitchSlidersTest()
    {
        // Sixteen columns of 20 pixels fill the 320-pixel width set below, so column d spans x
        // from 20·d to 20·d + 20; the hit tests in the drag cases rely on this.
        strip.numDivisions = 16;
        strip.columnWidth = 20.0f;
        strip.setBounds (0, 0, 320, 110);
        // The text names the division and only tells whether the value is above one half, so a
        // test can predict it exactly: division 7 at 0.25 gives "C#7 low". Each slider below gets
        // the same function, which its accessibility value interface reads back.
        strip.valueTextFunction = [] (int d, float v) { return "C#" + juce::String (d) + (v > 0.5f ? " high" : " low"); };
        for (int i = 0; i < DivisionPitchSliders::numSliders; ++i)
            strip.getSlider (i).valueTextFunction = strip.valueTextFunction;
        // The drag and click reports are only recorded here; tests clear or compare these vectors
        // after each gesture.
        strip.onDivisionValueDragged = [this] (int d, float v) { dragged.emplace_back (d, v); };
        strip.onDivisionClicked = [this] (int d) { clicked.push_back (d); };
    }

    // Builds a one-click mouse event at (x, y) in c's own coordinates, with c as both the event
    // and the original component and zero pressure, orientation, rotation and tilt, so handlers
    // can be driven directly.
    juce::MouseEvent eventAt (juce::Component& c, float x, float y, juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, now, { x, y }, now, 1, false };
    }

    // The strip is bound to the processor's parameter state, so a painted value reaches the
    // matching division pitch parameter.
    DivisionPitchSliders strip { processor.parameterState };
    std::vector<std::pair<int, float>> dragged;
    std::vector<int> clicked;
};
} // namespace

TEST_F (DivisionPitchSlidersTest, SixteenDivisionsShowSixteenSliders)
{
    // Only the first sixteen of the strip's fixed pool of sliders are shown; the rest stay hidden.
    for (int i = 0; i < DivisionPitchSliders::numSliders; ++i)
        EXPECT_EQ (strip.getSlider (i).isVisible(), i < 16) << i;
    // Slider 3 starts at 3 × 20 = 60, is 18 wide (two pixels narrower than its column) and spans
    // the full 110-pixel height.
    EXPECT_EQ (strip.getSlider (3).getBounds(), juce::Rectangle<int> (60, 0, 18, 110));

    // 8.4375 is the cell width the container gives 64 divisions; the slider still gets 8 pixels
    // rather than losing the same two-pixel gap.
    strip.columnWidth = 8.4375f;
    strip.resized();
    EXPECT_EQ (strip.getSlider (3).getWidth(), 8) << "narrow columns keep a usable slider";

    // Titles and descriptions count divisions from one, so slider index 4 is division 5.
    EXPECT_EQ (strip.getSlider (4).getTitle(), "Division 5 pitch");
    EXPECT_EQ (strip.getSlider (4).getDescription(), "Adjusts the pitch offset for division 5");
}

TEST_F (DivisionPitchSlidersTest, DragOutsidePaintsNeighboursButSkipsMutedAndOutsideColumns)
{
    // Division 2 is muted and every slider starts at 0.5, so a skipped case shows as slider 2
    // keeping 0.5.
    std::vector<bool> muted (16, false);
    muted[2] = true;
    strip.setDivisionStates ({}, muted);
    for (int i = 0; i < 16; ++i)
        strip.getSlider (i).setValue (0.5, juce::dontSendNotification);

    // Every stroke starts on slider 0; onDragOutside gets points in the strip's coordinates and
    // paints whichever column lies under them.
    auto& from = strip.getSlider (0);
    struct Case
    {
        float x, y;
        int division; // -1: nothing changes
        float value;
    };
    // The height sets the value: y 0 at the top gives 1.0, y 110 at the bottom 0.0, and y 55
    // halfway 0.5. The column comes from x, e.g. 70 / 20 = 3.5 lands in column 3.
    const Case cases[] = {
        { 25.0f, 0.0f, 1, 1.0f },     // division 1, top
        { 30.0f, 110.0f, 1, 0.0f },   // bottom
        { 45.0f, 20.0f, -1, 0.0f },   // muted division 2: skipped
        { -3.0f, 20.0f, -1, 0.0f },   // just left of the strip is no division
        { 330.0f, 20.0f, -1, 0.0f },  // beyond the last visible column
        { 70.0f, 55.0f, 3, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        // Cleared per case so each case checks only its own report.
        dragged.clear();
        from.onDragOutside (eventAt (strip, c.x, c.y));
        if (c.division < 0)
        {
            EXPECT_TRUE (dragged.empty());
            // Slider 2 is the muted one, so none of the skipped cases may move it from 0.5.
            EXPECT_DOUBLE_EQ (strip.getSlider (2).getValue(), 0.5);
        }
        else
        {
            // Exactly one report per point, naming the painted division and its new value.
            ASSERT_EQ (dragged.size(), 1u);
            EXPECT_EQ (dragged[0].first, c.division);
            EXPECT_NEAR (dragged[0].second, c.value, 1.0e-6);
            EXPECT_NEAR (strip.getSlider (c.division).getValue(), c.value, 1.0e-6);
            // The painted column also becomes the hovered one.
            EXPECT_EQ (strip.hoveredDivision, c.division);
        }
    }
    // The parameter follows a painted value.
    EXPECT_NEAR (processor.parameterState.getRawParameterValue (getDivisionPitchParameterId (1))->load(), 0.0f, 1.0e-6f);
}

TEST_F (DivisionPitchSlidersTest, PopupClicksReportWithoutChangingTheValue)
{
    auto& slider = strip.getSlider (5);
    slider.setValue (0.3, juce::sendNotificationSync);
    // A right press and a Ctrl+left press both count as popup clicks, even with the pointer moving
    // a pixel between press and release.
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier) })
    {
        slider.mouseDown (eventAt (slider, 9.0f, 5.0f, mods));
        slider.mouseDrag (eventAt (slider, 9.0f, 6.0f, mods));
        slider.mouseUp (eventAt (slider, 9.0f, 6.0f, mods));
    }
    // One report per modifier set, both for slider 5, and the value stays at 0.3.
    EXPECT_EQ (clicked, (std::vector<int> { 5, 5 }));
    EXPECT_NEAR (slider.getValue(), 0.3, 1.0e-6);
}

TEST_F (DivisionPitchSlidersTest, ArrowKeysStepByOneHundredth)
{
    auto& slider = strip.getSlider (0);
    slider.setValue (0.5, juce::sendNotificationSync);
    // Up and Right each raise the value by 0.01 and Down and Left lower it: 0.5 + 0.02 = 0.52,
    // then 0.52 − 0.03 = 0.49. keyPressed returns true to mark the key as used.
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_NEAR (slider.getValue(), 0.52, 1.0e-6);
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_NEAR (slider.getValue(), 0.49, 1.0e-6);
    // At the top of the range another Up leaves 1.0 rather than going past it.
    slider.setValue (1.0, juce::sendNotificationSync);
    slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0);
    EXPECT_TRUE (dragged.empty()) << "keys change the parameter only";
    // Key changes show no floating value label.
    EXPECT_FALSE (strip.getValueLabel().isVisible());
}

TEST_F (DivisionPitchSlidersTest, MutedAndEmptyLooks)
{
    auto& slider = strip.getSlider (4);
    // baseColour is what the track returns to after unmuting; orange tells that restore apart from
    // the grey.
    slider.baseColour = juce::Colours::orange;
    slider.setColour (juce::Slider::trackColourId, juce::Colours::orange);

    std::vector<bool> muted (16, false), empty (16, false);
    muted[4] = true;
    empty[6] = true;
    // Empty states go first and muted ones second: division 6 empty, division 4 muted.
    strip.setDivisionStates (empty, muted);
    EXPECT_FALSE (slider.isEnabled());
    EXPECT_TRUE (slider.mutedLook);
    EXPECT_EQ (slider.findColour (juce::Slider::trackColourId), juce::Colour (0xFF808080));
    // An empty division is drawn with 0.4 dimming while its alpha stays 1 and it stays enabled.
    EXPECT_FLOAT_EQ (strip.getSlider (6).dimming, 0.4f);
    EXPECT_FLOAT_EQ (strip.getSlider (6).getAlpha(), 1.0f) << "faded by its colours, not through a layer";
    EXPECT_TRUE (strip.getSlider (6).isEnabled()) << "a division without a note stays usable";

    // Empty vectors clear both states for every slider.
    strip.setDivisionStates ({}, {});
    EXPECT_TRUE (slider.isEnabled());
    EXPECT_FALSE (slider.mutedLook);
    EXPECT_EQ (slider.findColour (juce::Slider::trackColourId), juce::Colours::orange);
    EXPECT_FLOAT_EQ (strip.getSlider (6).dimming, 1.0f);
}

TEST_F (DivisionPitchSlidersTest, AccessibilityOfEachSlider)
{
    auto& slider = strip.getSlider (7);
    // 0.25 is below one half, so the text function gives "C#7 low", which the value interface
    // reads as "C sharp 7 low".
    slider.setValue (0.25, juce::sendNotificationSync);
    const auto owned = slider.createAccessibilityHandler();
    auto* handler = owned.get();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ (handler->getTitle(), "Division 8 pitch");
    EXPECT_EQ (handler->getDescription(), "Adjusts the pitch offset for division 8");

    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_FALSE (value->isReadOnly());
    EXPECT_EQ (value->getCurrentValueAsString(), "C sharp 7 low") << "spoken as music text";
    // The range interval matches the 0.01 key step.
    EXPECT_DOUBLE_EQ (value->getRange().getInterval(), 0.01);

    // Values from assistive technology move the slider directly, both as a number and as text.
    value->setValue (0.6);
    EXPECT_NEAR (slider.getValue(), 0.6, 1.0e-6);
    value->setValueAsString ("0.7");
    EXPECT_NEAR (slider.getValue(), 0.7, 1.0e-6);
    // Each malformed or non-finite input, as text or as a number, must leave the value at 0.7.
    for (const auto* text : { "nan", "inf", "", "loud", "0.1-0.2", "e1", "1e" })
        value->setValueAsString (text);
    value->setValue (std::numeric_limits<double>::quiet_NaN());
    value->setValue (std::numeric_limits<double>::infinity());
    EXPECT_NEAR (slider.getValue(), 0.7, 1.0e-6);

    // Without a text function the value reads as a number with two decimals.
    slider.valueTextFunction = nullptr;
    EXPECT_EQ (value->getCurrentValueAsString(), "0.70");
}

TEST_F (DivisionPitchSlidersTest, GlowsFollowThePlayheadAndAreCachedPerColour)
{
    const auto quiet = strip.createComponentSnapshot (strip.getLocalBounds());
    strip.currentDivision = 3;
    strip.isPlaying = true;
    const auto playing = strip.createComponentSnapshot (strip.getLocalBounds());
    // Division 3 spans x 60 to 80, so pixel 69 lies in its glow, while pixel 129 in column 6 must
    // stay as it was.
    EXPECT_NE (playing.getPixelAt (69, 2), quiet.getPixelAt (69, 2)) << "division 3 glows";
    EXPECT_EQ (playing.getPixelAt (129, 2), quiet.getPixelAt (129, 2));
    EXPECT_EQ (strip.glowRenderCount, 1);

    // A fade on division 3 and the playhead on division 4 draw glows of the same colour, so the
    // cached image is reused; only the snapshot at scale 2 renders a new one.
    strip.addFade (3);
    strip.currentDivision = 4;
    strip.createComponentSnapshot (strip.getLocalBounds());
    EXPECT_EQ (strip.glowRenderCount, 1) << "same colour, same picture";
    strip.createComponentSnapshot (strip.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (strip.glowRenderCount, 2);
}

TEST_F (DivisionPitchSlidersTest, AFadingGlowRepaintsEveryPixelItChanges)
{
    // Alternating values make neighbouring sliders draw differently, so a fade touching pixels
    // outside its column would show up.
    for (int i = 0; i < 16; ++i)
        strip.getSlider (i).setValue (i % 2 == 0 ? 0.2 : 0.9, juce::sendNotificationSync);
    editortest::moveTo (strip); // on the desktop: repaints travel through the window

    // The spy collects the regions the window repaints on the strip.
    editortest::RepaintSpy spy (strip);
    // The window's pending paints, whenever the X server takes them, are not the fade's.
    strip.repaint();
    // A repaint of its own flushes the window's pending paints, and 50 more turns let them finish,
    // so later regions belong to the fade alone.
    ASSERT_TRUE (pumpUntil ([&] { return ! spy.painted.isEmpty(); }));
    pumpMessages (50);

    juce::uint32 now = 1000;
    // The strip reads time from this clock, so the fade advances when now does, not with real
    // time.
    strip.clock = [&now] { return now; };
    // Run once at scale 1 and once at 1.5, where one logical pixel covers more than one image
    // pixel.
    for (const auto scale : { 1.0f, 1.5f })
    {
        // Only the fade added next exists during this pass.
        strip.fades.clear();
        strip.addFade (5);
        const auto before = strip.createComponentSnapshot (strip.getLocalBounds(), true, scale);
        pumpMessages (20);
        spy.painted.clear();
        now += 200; // two thirds of the fade: fainter
        // updateFades returns true while a fade still changes the picture, which requests the
        // repaint awaited next.
        ASSERT_TRUE (strip.updateFades());
        ASSERT_TRUE (pumpUntil ([&] { return ! spy.painted.isEmpty(); }));
        const auto repainted = spy.painted; // before the snapshot below paints the spy too
        const auto after = strip.createComponentSnapshot (strip.getLocalBounds(), true, scale);

        int changed = 0;
        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                {
                    ++changed;
                    // An image pixel maps back to logical coordinates by dividing by the scale and
                    // rounding down; at 1.5, pixel (151, 3) becomes (100, 2).
                    const auto logical = juce::Point<int> ((int) std::floor ((float) x / scale), (int) std::floor ((float) y / scale));
                    EXPECT_TRUE (repainted.containsPoint (logical)) << scale << ": " << x << ", " << y;
                }
        EXPECT_GT (changed, 50) << "the glow faded";
        // Division 5's column spans x 100 to 120, so a region under 60 wide covers its glow but
        // not the 320-pixel strip.
        EXPECT_LT (repainted.getBounds().getWidth(), 60) << "one division's glows, not the strip";

    }
}

namespace
{
// What a host sees of the division pitch parameters: value changes and gesture edges, in order.
struct HostParameterLog : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction, so only events during the log's
    // lifetime are seen.
    explicit HostParameterLog (CorvalinAudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostParameterLog() override { processor.removeListener (this); }

    // Each callback is stored as one word, in arrival order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add (index, "value"); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (index, "begin"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (index, "end"); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Looks the parameter up by its index and keeps only ranged parameters whose ID starts with
    // "divisionPitch"; everything else is dropped.
    void add (int index, const char* what)
    {
        const auto* parameter = processor.getParameters()[index];
        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID().startsWith ("divisionPitch"))
                events[ranged->getParameterID()].add (what);
    }

    // Per parameter: its events with the repeated values of one gesture folded into one.
    std::map<juce::String, juce::String> folded() const
    {
        // A "value" is dropped only when the entry before it is also "value", so "begin value
        // value value end" folds to "begin value end", while "value end begin value" keeps both.
        std::map<juce::String, juce::String> result;
        for (const auto& [id, list] : events)
        {
            juce::StringArray compact;
            for (const auto& e : list)
                if (compact.isEmpty() || e != "value" || compact[compact.size() - 1] != "value")
                    compact.add (e);
            result[id] = compact.joinIntoString (" ");
        }
        return result;
    }

    CorvalinAudioProcessor& processor;
    std::map<juce::String, juce::StringArray> events;
};

// The strip inside the live editor, in the loop output's pitch-slider view.
class PitchSlidersInEditorTest : public OpenEditorTest
{
protected:
    PitchSlidersInEditorTest()
    {
        // The setting is applied and pumped before the toolbar click, so the editor has taken it
        // before the view changes to the sliders.
        applyGridTestSetting (processor);
        pumpMessages (30);
        editortest::click (editor->getMainComponent()->gridContainer.toolbar.getButton ("pitchSliders"));
        pumpMessages (30);
    }

    // Looked up through the editor on every call, so tests act on the strip the live editor shows.
    DivisionPitchSliders& strip() { return editor->getMainComponent()->gridContainer.grid.divisionPitchSliders; }

    // A point on slider d at a height from 0 (bottom) to 1 (top), in the strip's coordinates.
    juce::Point<float> at (int d, float height)
    {
        // For a slider at y 0 and 110 high, height 0.6 gives y = 0 + 0.4 × 110 = 44; heights above
        // 1 land above the slider, as the drag to 1.3 further down uses.
        const auto b = strip().getSlider (d).getBounds().toFloat();
        return { b.getCentreX(), b.getY() + (1.0f - height) * b.getHeight() };
    }
};
} // namespace

TEST_F (PitchSlidersInEditorTest, EveryValueAHostSeesLiesInsideAGesture)
{
    ASSERT_TRUE (strip().isShowing());
    // Divisions 0 to 7 start at 0.5 before the log exists, so only the gestures below are logged.
    for (int d = 0; d < 8; ++d)
        processor.parameterState.getParameter (getDivisionPitchParameterId (d))->setValueNotifyingHost (0.5f);
    HostParameterLog log (processor);

    // Painted from slider 2 across 3 to 5 and back over 4; then one arrow key and one value
    // from assistive technology on slider 7.
    editortest::drag (strip(), { at (2, 0.6f), at (2, 0.8f), at (3, 0.9f), at (4, 0.2f), at (5, 0.7f), at (4, 0.4f) });
    editortest::focus (strip().getSlider (7));
    editortest::pressKey (strip(), juce::KeyPress (juce::KeyPress::upKey));
    strip().getSlider (7).getAccessibilityHandler()->getValueInterface()->setValue (0.9);

    const std::map<juce::String, juce::String> expected {
        { getDivisionPitchParameterId (2), "begin value end" },
        { getDivisionPitchParameterId (3), "begin value end" },
        { getDivisionPitchParameterId (4), "begin value end" }, // painted twice, one gesture
        { getDivisionPitchParameterId (5), "begin value end" },
        { getDivisionPitchParameterId (7), "begin value end begin value end" },
    };
    // Each painted slider is one gesture however many values it got; slider 7's key press and its
    // assistive value are two separate gestures.
    EXPECT_EQ (log.folded(), expected);
    // The last point over slider 4 was at height 0.4; the tolerance allows for pixel rounding of
    // that height.
    EXPECT_NEAR (strip().getSlider (4).getValue(), 0.4, 0.02) << "the last paint wins";
}

TEST_F (PitchSlidersInEditorTest, TheLabelNamesTheNoteTheEnginePlaysAsTheKeyboardNamesIt)
{
    // Every division plays the first chord, the fifth {0, 7} above the tonic.
    processor.getSharedState().state.setProperty (IDs::cellStates, "0000000000000000,0000000000000000,1111111111111111", nullptr);
    pumpMessages (30);
    const auto& label = strip().getValueLabel();
    const int d = 4;

    // Middle C, set by the host and read with the pointer resting on the slider: named as the
    // accompaniment range's text names its lower end.
    processor.getSharedState().setTonic (0);
    processor.parameterState.getParameter (getDivisionPitchParameterId (d))->setValueNotifyingHost (0.45f); // 7th of 15
    pumpMessages (30);
    editortest::moveTo (strip(), at (d, 0.5f));
    ASSERT_TRUE (label.isVisible());
    auto& range = *editor->getMainComponent()->containerComponent.accompanimentRange;
    // The accompaniment range names middle C as C3, and the label must use the same naming.
    ASSERT_TRUE (range.rangeSlider.getTextFromValue (0.0).startsWith ("C3 ")) << "the range starts at middle C";
    EXPECT_EQ (label.getText(), juce::String ("C3"));

    // On Eb the top of the slider: the highest Eb or Bb the engine's list holds, which a drag
    // hands to the engine at once.
    processor.getSharedState().setTonic (3);
    // Density set to full through its parameter; the engine only sees it once it reports 100.
    processor.parameters.corvalinDensity->setValueNotifyingHost (1.0f);
    // The parameter tree reaches the engine on the tree's own timer, later on a loaded machine.
    ASSERT_TRUE (pumpUntil ([&] { return MelodyTestAccess (processor.engine).density() == 100; }));
    // Dragging past the slider's top pins the one-shot value at 1.0, which the engine takes at
    // once.
    editortest::drag (strip(), { at (d, 0.5f), at (d, 1.3f) });
    ASSERT_FLOAT_EQ (processor.engine.oneShotDivisionPitch[(size_t) d].load(), 1.0f);
    EXPECT_EQ (label.getText(), juce::String ("Bb6"));

    processor.getSharedState().setDawSync (false);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    // Playback is started by hand under the engine's mutex, with DAW sync off and the processor
    // prepared at 48 kHz.
    processor.prepareToPlay (48000.0, 512);
    {
        const std::lock_guard<std::mutex> lock (processor.engine.engineMutex);
        processor.engine.manualStart = true;
        processor.engine.startPlayback();
    }
    juce::AudioBuffer<float> buffer (2, 512);
    // Runs until the engine has used the one-shot value, which then turns negative, or until 2000
    // blocks (about 21 seconds at 512 samples and 48 kHz) have passed.
    for (int block = 0; block < 2000 && processor.engine.oneShotDivisionPitch[(size_t) d].load() >= 0.0f; ++block)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
    const auto played = MelodyTestAccess (processor.engine).divisionNote (d);
    // With middle C (60) named C3 and flats chosen, note 106 is 46 semitones higher, three octaves
    // plus ten, so it names "Bb6", as the label did.
    EXPECT_EQ (played, 106);
    EXPECT_EQ (label.getText(), juce::MidiMessage::getMidiNoteName (played, false, true, 3));
}
