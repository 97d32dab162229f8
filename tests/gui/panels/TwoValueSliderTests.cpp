/*
 * Tests a bare TwoValueHorizontal slider bound to the melody range parameters through
 * TwoValueSliderAttachment. TwoValueSliderAccessibility gives each thumb a component that can take
 * the focus. Mouse drags, arrow keys, host changes and the accessible value interface are each
 * checked against the parameters. ParameterRecorder checks what the host hears: gesture begins and
 * ends and the values between them. The attachment must exist before the accessibility object,
 * which is built on it.
 */
#include "PanelTestSupport.h"

#include "gui/panels/TwoValueSliderAccessibility.h"
#include "gui/panels/TwoValueSliderAttachment.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using paneltest::ParameterRecorder;
using paneltest::valueOf;

// A bare two-value slider on the melody range (36..120, 55 and 79 at first).
class TwoValueSliderTest : public OpenEditorTest
{
protected:
    TwoValueSliderTest()
    {
        // The height of 24 makes 12 the track's middle row, which at() uses.
        slider.setBounds (0, 0, 340, 24);
        attachment = std::make_unique<TwoValueSliderAttachment> (processor.parameterState, "melodyRangeBottom",
                                                                 "melodyRangeTop", slider);
        accessibility = std::make_unique<TwoValueSliderAccessibility> (slider, *attachment);
    }

    // The screen point of a value on the track, half-way down the slider.
    juce::Point<float> at (double value) { return { slider.getPositionOfValue (value), 12.0f }; }

    // These references are bound while the fixture is built, after the OpenEditorTest base has
    // made the processor.
    juce::RangedAudioParameter& low = *processor.parameters.melodyRangeBottom;
    juce::RangedAudioParameter& high = *processor.parameters.melodyRangeTop;
    juce::Slider slider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    std::unique_ptr<TwoValueSliderAttachment> attachment;
    std::unique_ptr<TwoValueSliderAccessibility> accessibility;
};

TEST_F (TwoValueSliderTest, ADragIsOneGestureOnItsThumbAndThePushedThumbIsWrittenInCompleteGestures)
{
    ParameterRecorder lowEvents (low), highEvents (high);

    // The drag starts on the upper thumb at 79 and ends at 100, so the lower value of 55 is never
    // touched.
    editortest::drag (slider, { at (79.0), at (90.0), at (100.0) });
    pumpMessages (20);

    EXPECT_EQ (highEvents.count ("begin"), 1);
    EXPECT_EQ (highEvents.count ("end"), 1);
    EXPECT_TRUE (highEvents.onlyCompleteGestures());
    // Checked to within one, because the mouse position maps to a value only as finely as a pixel.
    EXPECT_NEAR (valueOf (high), 100.0f, 1.0f);
    EXPECT_TRUE (lowEvents.events.empty()) << "the minimum did not move, so the host hears nothing of it";

    // Dragged below the minimum, the maximum pushes it along: still one gesture on the maximum,
    // the minimum's changes each a gesture of its own.
    highEvents.clear();
    // The drag runs from the upper thumb down to 40, below the lower value of 55, so the lower one
    // is pushed along.
    editortest::drag (slider, { at (valueOf (high)), at (50.0), at (40.0) });
    pumpMessages (20);

    EXPECT_EQ (highEvents.count ("begin"), 1);
    EXPECT_EQ (highEvents.count ("end"), 1);
    // At least one gesture, since each pushed step of the minimum may be written as a gesture of
    // its own.
    EXPECT_GE (lowEvents.count ("begin"), 1);
    EXPECT_TRUE (lowEvents.onlyCompleteGestures());
    EXPECT_NEAR (valueOf (low), 40.0f, 1.0f);
    EXPECT_LE (valueOf (low), valueOf (high));
}

TEST_F (TwoValueSliderTest, ArrowKeysStepOneThumbClampAtTheEndsAndNeverPassTheOtherThumb)
{
    ParameterRecorder lowEvents (low), highEvents (high);
    auto& minThumb = accessibility->minThumb;
    auto& maxThumb = accessibility->maxThumb;

    editortest::focus (maxThumb);
    ASSERT_TRUE (maxThumb.hasKeyboardFocus (false));
    // With maxThumb focused, the key reaches the upper value; pressKey returns whether the key was
    // used.
    EXPECT_TRUE (editortest::pressKey (slider, juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (valueOf (high), 80.0f) << "a continuous slider steps by 1";
    // One key press is one complete gesture: begin, the new value, end.
    EXPECT_EQ (highEvents.events, (std::vector<juce::String> { "begin", "80", "end" }));
    EXPECT_TRUE (lowEvents.events.empty());

    // The upper value is put at the top of the range, 120, so Up has nowhere to go and writes
    // nothing.
    paneltest::setFromHost (high, 120.0f);
    pumpMessages (10);
    highEvents.clear();
    editortest::pressKey (slider, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (slider.getMaxValue(), 120.0);
    EXPECT_TRUE (highEvents.events.empty()) << "at the end of the range the value stays";

    // The minimum goes down first, so the maximum of 37 is never set below it.
    paneltest::setFromHost (low, 36.0f);
    paneltest::setFromHost (high, 37.0f);
    pumpMessages (10);
    editortest::focus (minThumb);
    // Down at the bottom of the range, 36, leaves the value there.
    editortest::pressKey (slider, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (slider.getMinValue(), 36.0);
    // The first Right takes the minimum from 36 to 37; the second one meets the maximum and stops.
    editortest::pressKey (slider, juce::KeyPress (juce::KeyPress::rightKey));
    editortest::pressKey (slider, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (slider.getMinValue(), 37.0) << "the minimum stops at the maximum";
    EXPECT_EQ (valueOf (low), 37.0f);
    EXPECT_EQ (valueOf (high), 37.0f);

    // A key the slider does not use returns false, so its parent can handle it.
    EXPECT_FALSE (editortest::pressKey (slider, juce::KeyPress ('a'))) << "other keys are left to the parent";
}

TEST_F (TwoValueSliderTest, HostValuesMoveTheThumbsWithoutWritingBack)
{
    ParameterRecorder highEvents (high);

    // A minimum above the maximum shows at the maximum; the maximum is left alone.
    paneltest::setFromHost (low, 100.0f);
    pumpMessages (10);
    // The host's 100 is shown at the maximum of 79, and the high parameter is neither changed nor
    // written.
    EXPECT_EQ (slider.getMinValue(), 79.0);
    EXPECT_EQ (slider.getMaxValue(), 79.0);
    EXPECT_EQ (valueOf (high), 79.0f);
    EXPECT_TRUE (highEvents.events.empty());

    // The accessible thumbs follow what the host did.
    paneltest::setFromHost (low, 40.0f);
    pumpMessages (10);
    // After the host moves the minimum to 40, the accessible thumb components are placed again,
    // with the lower one to the left.
    EXPECT_LT (accessibility->minThumb.getX(), accessibility->maxThumb.getX());
}

TEST_F (TwoValueSliderTest, ValuesThatAreNotNumbersAreIgnoredThroughTheValueInterface)
{
    // The accessibility handler is only there once the component is on the desktop.
    editortest::moveTo (slider); // on the desktop: handlers need a window
    auto* handler = accessibility->maxThumb.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);

    // Each string that is not a plain finite number is ignored, and the upper value stays at 79.
    for (const auto* text : { "nan", "inf", "-inf", "1e999", "", "abc", "100-110", "100e", "+-100" })
    {
        value->setValueAsString (text);
        EXPECT_EQ (valueOf (high), 79.0f) << text;
    }
    // Non-finite doubles given directly are ignored as well.
    value->setValue (std::numeric_limits<double>::quiet_NaN());
    value->setValue (std::numeric_limits<double>::infinity());
    EXPECT_EQ (valueOf (high), 79.0f);

    value->setValueAsString ("90");
    EXPECT_EQ (valueOf (high), 90.0f);
    // A number outside 36..120 is clamped: 500 becomes 120.
    value->setValue (500.0);
    EXPECT_EQ (valueOf (high), 120.0f) << "brought into the range";
    EXPECT_EQ (value->getRange().getMinimumValue(), 36.0);
    EXPECT_EQ (value->getRange().getMaximumValue(), 120.0);
}
} // namespace
