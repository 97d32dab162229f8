// The number boxes of the live window typed into as a user does: a click opens the box, the
// keys type, Return commits. Text that is no number keeps the value; numbers clamp to the range.
#include "LiveWindowTest.h"
#include "support/SliderTextBox.h"
#include "music/Identifiers.h"

namespace
{
// Adds a helper that drives a slider's text box through one full edit per case, using the click,
// key and pumpUntil helpers to act as a user would.
class NumberBoxEntry : public LiveWindowTest
{
protected:
    // One typed entry: the text typed, the value both the slider and the store must end with, and
    // the exact text the box must then show.
    struct Case
    {
        const char* typed;
        double value;     // the slider's, once the window has stored and shown it again
        const char* shown;
    };

    // Types each case into the box from the value `start`, which the box shows first.
    void typeCases (juce::Slider& slider, const std::function<void (double)>& setStart, double start,
                    const std::function<double()>& stored, std::initializer_list<Case> cases)
    {
        // Every case starts from the same value, so a rejected entry can be told apart from an
        // accepted one. When the expected value equals the start, the box must show the same text
        // it showed before the edit.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            // The start is set through the store rather than the slider, and the loop waits for
            // the slider to follow, so each edit begins from a stored and displayed value.
            setStart (start);
            ASSERT_TRUE (pumpUntil ([&] { return slider.getValue() == start; }));
            auto* box = textBoxOf (slider);
            ASSERT_NE (box, nullptr);
            const auto before = box->getText();

            click (*box);
            ASSERT_TRUE (pumpUntil ([&] { return box->isBeingEdited(); }));
            // Command+A selects the old text so that typing replaces it. For the empty case,
            // Backspace deletes the selection and leaves the box empty.
            key ('a', juce::ModifierKeys::commandModifier);
            if (juce::String (c.typed).isEmpty())
                key (juce::KeyPress::backspaceKey);
            else
                editortest::typeText (main(), c.typed);
            // Return commits the edit, and waiting for editing to end ensures the commit has been
            // handled before any value is checked.
            key (juce::KeyPress::returnKey);
            ASSERT_TRUE (pumpUntil ([&] { return ! box->isBeingEdited(); }));

            // Values are compared exactly. pumpUntil gives the round trip from the box to the
            // store and back to the slider time to finish.
            EXPECT_TRUE (pumpUntil ([&] { return slider.getValue() == c.value; })) << slider.getValue();
            EXPECT_EQ (stored(), c.value);
            EXPECT_TRUE (pumpUntil ([&] { return box->getText() == c.shown; })) << box->getText();
            if (c.value == start)
                EXPECT_EQ (box->getText(), before) << "the box shows the kept value again";
        }
    }
};

TEST_F (NumberBoxEntry, TempoBoxKeepsTheTempoForTextThatIsNoNumber)
{
    shared().setDawSync (false);
    auto& bpm = main().bpmSlider;
    ASSERT_TRUE (pumpUntil ([&] { return bpm.isEnabled(); }));

    // Starts at 120. Every non-numeric text keeps 120, "1000" clamps to 300, "-5" clamps to 10,
    // and "97.456" ends as 98. The box always shows one decimal place, as in "140.0".
    typeCases (bpm, [this] (double v) { shared().setBpm (juce::roundToInt (v)); }, 120.0,
               [this] { return (double) shared().getBpm(); },
               {
                   { "abc", 120, "120.0" }, { "", 120, "120.0" },   { "12abc", 120, "120.0" }, { "-", 120, "120.0" },
                   { "1.2.3", 120, "120.0" }, { "140", 140, "140.0" }, { " 90 ", 90, "90.0" },
                   { "1000", 300, "300.0" }, { "-5", 10, "10.0" },     { "97.456", 98, "98.0" },
               });
}

TEST_F (NumberBoxEntry, SpacingBoxKeepsItsValueForTextThatIsNoNumber)
{
    // Turning melody output on is what brings the spacing slider onto the screen, so the test
    // waits until it is showing before typing.
    processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr);
    auto& spacing = main().containerComponent.melodyControls.spacingSlider;
    ASSERT_TRUE (pumpUntil ([&] { return spacing.isShowing(); }));
    auto& parameter = *processor.parameters.minPhraseSpacing;

    // The start goes through the parameter's normalised value. The cases set the range: "1"
    // becomes 3, "30" becomes 24 and "7.6" becomes 8. The box shows whole numbers only.
    typeCases (spacing, [&] (double v) { parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) v)); }, 6.0,
               [&] { return (double) parameter.get(); },
               {
                   { "abc", 6, "6" }, { "", 6, "6" }, { "8x", 6, "6" }, { "12", 12, "12" },
                   { "30", 24, "24" }, { "1", 3, "3" }, { "7.6", 8, "8" },
               });
}

// Assistive technology hands the sliders typed text too, through the same text-to-value.
TEST_F (NumberBoxEntry, SlidersKeepTheirValueForAssistiveTextThatIsNoNumber)
{
    shared().setDawSync (false);
    auto& m = main();
    auto& accompaniment = m.containerComponent.corvalinControls;
    auto& melody = m.containerComponent.melodyControls;
    // Each slider is paired with a name for the trace. The accompaniment and melody sliders are
    // reached through pointers, which is why .get() is called on them.
    const std::pair<const char*, juce::Slider*> sliders[] {
        { "tempo", &m.bpmSlider },
        { "accompaniment density", accompaniment.densitySlider.get() },
        { "pitch variance", accompaniment.pitchVarianceSlider.get() },
        { "rhythmic tension", accompaniment.rhythmicTensionSlider.get() },
        { "melody density", melody.densitySlider.get() },
        { "development", melody.developmentSlider.get() },
        { "spacing", &melody.spacingSlider },
    };

    for (const auto& [name, slider] : sliders)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (pumpUntil ([&] { return slider->isEnabled(); }));
        auto* handler = slider->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        auto* value = handler->getValueInterface();
        ASSERT_NE (value, nullptr);

        // 20 is first set through the accessibility value interface and confirmed on the slider.
        // It is the known value that each invalid text must leave in place.
        value->setValueAsString ("20");
        ASSERT_TRUE (pumpUntil ([&] { return slider->getValue() == 20.0; })) << slider->getValue();
        for (const auto* text : { "abc", "", "12abc", "-" })
        {
            value->setValueAsString (text);
            // No change is expected here, so there is no condition to wait for. Pumping a fixed 10
            // rounds gives any wrongly accepted text time to show.
            pumpMessages (10);
            EXPECT_EQ (slider->getValue(), 20.0) << text;
        }
    }
}
} // namespace
