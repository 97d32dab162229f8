// The lower thumb of every two-value slider in the live window, moved with the mouse and with
// the arrow keys: the lower parameter follows, the upper one stays, and the lower never passes
// the upper (the keyboard ranges keep their eleven semitones by pushing the upper along).
#include "PanelTestSupport.h"

#include "gui/main/MainComponent.h"
#include "gui/panels/ContainerComponent.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
using paneltest::valueOf;

class RangeSliderLowerThumb : public OpenEditorTest
{
protected:
    RangeSliderLowerThumb() { editortest::moveAway (*editor); } // on the desktop, as a host shows it

    ContainerComponent& panel() { return editor->getMainComponent()->containerComponent; }

    void showOutput (bool melody)
    {
        processor.parameterState.state.setProperty (IDs::melodyOutput, melody, nullptr);
        auto& shown = melody ? static_cast<juce::Component&> (panel().melodyControls) : panel().corvalinControls;
        ASSERT_TRUE (pumpUntil ([&] { return shown.isShowing(); }));
    }

    bool key (int code)
    {
        const auto used = editortest::pressKey (*editor, juce::KeyPress (code));
        pumpMessages (10);
        return used;
    }
};

TEST_F (RangeSliderLowerThumb, MouseAndKeysMoveOnlyTheLowerValueAndNeverPastTheUpper)
{
    auto& p = processor.parameters;

    struct Case
    {
        const char* what;
        bool melody;
        std::function<juce::Slider&()> slider;
        std::function<AccessibleSliderThumb&()> lowerThumb;
        juce::RangedAudioParameter& low;
        juce::RangedAudioParameter& high;
        int lowAtStart, highAtStart;
        int draggedTo; // between the two
        int span;      // the least distance the slider keeps between its values
    };

    auto& loop = panel().corvalinControls;
    auto& melody = panel().melodyControls;
    auto& container = panel();

    const Case cases[] {
        { "velocity", false, [&]() -> juce::Slider& { return loop.velocitySlider; },
          [&]() -> AccessibleSliderThumb& { return loop.velocityAccessibility->minThumb; },
          *p.velocityRangeBottom, *p.velocityRangeTop, 30, 100, 64, 0 },
        { "loop range", false, [&]() -> juce::Slider& { return container.accompanimentRange->rangeSlider; },
          [&]() -> AccessibleSliderThumb& { return container.accompanimentRange->thumbAccessibility->minThumb; },
          *p.corvalinRangeBottom, *p.corvalinRangeTop, 48, 96, 60, 11 },
        { "phrase length", true, [&]() -> juce::Slider& { return melody.phraseLengthSlider; },
          [&]() -> AccessibleSliderThumb& { return melody.phraseLengthAccessibility->minThumb; },
          *p.wordsPerPhraseMin, *p.wordsPerPhraseMax, 2, 7, 4, 0 },
        { "melody range", true, [&]() -> juce::Slider& { return container.melodyRange->rangeSlider; },
          [&]() -> AccessibleSliderThumb& { return container.melodyRange->thumbAccessibility->minThumb; },
          *p.melodyRangeBottom, *p.melodyRangeTop, 40, 90, 55, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        showOutput (c.melody);
        auto& slider = c.slider();
        ASSERT_TRUE (slider.isShowing());

        const auto setFromHost = [&] (int low, int high)
        {
            // From the bottom up, so the slider never has to clamp a host value to the other thumb.
            paneltest::setFromHost (c.low, (float) slider.getMinimum());
            paneltest::setFromHost (c.high, (float) high);
            paneltest::setFromHost (c.low, (float) low);
            ASSERT_TRUE (pumpUntil ([&] { return slider.getMinValue() == low && slider.getMaxValue() == high; }));
        };
        const auto at = [&] (double value)
        {
            const auto position = slider.getPositionOfValue (value);
            return slider.isHorizontal() ? juce::Point<float> (position, (float) slider.getHeight() / 2.0f)
                                         : juce::Point<float> ((float) slider.getWidth() / 2.0f, position);
        };

        // Dragged with the mouse, from the lower thumb to a value below the upper one.
        setFromHost (c.lowAtStart, c.highAtStart);
        editortest::drag (slider, { at (c.lowAtStart), at ((c.lowAtStart + c.draggedTo) / 2.0), at (c.draggedTo) });
        pumpMessages (20);
        EXPECT_EQ (valueOf (c.low), (float) c.draggedTo);
        EXPECT_EQ (valueOf (c.high), (float) c.highAtStart);
        EXPECT_EQ (slider.getMinValue(), c.draggedTo);

        // Stepped with the arrow keys once it has the focus.
        auto& thumb = c.lowerThumb();
        editortest::focus (thumb);
        ASSERT_TRUE (thumb.hasKeyboardFocus (false));
        EXPECT_TRUE (key (juce::KeyPress::rightKey));
        EXPECT_TRUE (key (juce::KeyPress::upKey));
        EXPECT_EQ (valueOf (c.low), (float) c.draggedTo + 2.0f);
        EXPECT_TRUE (key (juce::KeyPress::leftKey));
        EXPECT_EQ (valueOf (c.low), (float) c.draggedTo + 1.0f);
        EXPECT_EQ (valueOf (c.high), (float) c.highAtStart);

        // At the bottom of the range it stays.
        const auto bottom = (int) slider.getMinimum();
        setFromHost (bottom, c.highAtStart);
        editortest::focus (thumb);
        EXPECT_TRUE (key (juce::KeyPress::downKey));
        EXPECT_EQ (valueOf (c.low), (float) bottom);
        EXPECT_EQ (valueOf (c.high), (float) c.highAtStart);

        // Up against the upper value, a step stops there, or pushes the upper along.
        setFromHost (c.highAtStart - c.span, c.highAtStart);
        editortest::focus (thumb);
        EXPECT_TRUE (key (juce::KeyPress::rightKey));
        const auto pushes = c.span > 0 ? 1 : 0;
        EXPECT_EQ (valueOf (c.low), (float) (c.highAtStart - c.span + pushes));
        EXPECT_EQ (valueOf (c.high), (float) (c.highAtStart + pushes));

        // Dragged past it with the mouse, the lower value takes the upper one along.
        setFromHost (c.lowAtStart, c.draggedTo);
        const auto beyond = c.draggedTo + (c.highAtStart - c.draggedTo) / 2;
        editortest::drag (slider, { at (c.lowAtStart), at (c.draggedTo), at (beyond) });
        pumpMessages (20);
        EXPECT_EQ (valueOf (c.low), (float) beyond);
        EXPECT_EQ (valueOf (c.high), (float) (beyond + c.span));
        EXPECT_LE (slider.getMinValue() + c.span, slider.getMaxValue());
    }
}
} // namespace
