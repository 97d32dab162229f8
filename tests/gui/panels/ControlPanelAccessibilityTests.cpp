/*
 * Tests that the corvalin, keyboard range and melody panels expose their controls to assistive
 * technology. Grouped sliders must report a group role with a title and description, and each
 * two-thumb slider gives its thumbs their own names and spoken values. Each component is sized and
 * moved onto the desktop before its handlers are queried. Values set as from the host are followed
 * by pumping the message loop so the panel catches up. The second test invokes showMenu on a thumb
 * and checks whether the slider's text box opens for typing.
 */
#include "PanelTestSupport.h"

#include "gui/panels/CorvalinControls.h"
#include "gui/panels/KeyboardRangeComponent.h"
#include "gui/panels/MelodyControls.h"
#include "support/SliderTextBox.h"

#include <gtest/gtest.h>

namespace
{
using ControlPanelAccessibilityTest = OpenEditorTest;

TEST_F (ControlPanelAccessibilityTest, GroupsCarryTheirStatusTextsAndThumbsTheirOwnNames)
{
    CorvalinControls loop (processor);
    loop.setSize (650, 160);
    editortest::moveTo (loop); // on the desktop: handlers need a window

    // Each group's handler must carry exactly this title and description.
    const struct { AccessibleLabeledSlider& group; const char* title; const char* description; } groups[] = {
        { *loop.densityGroup, "Density", "Increase to fill the corvalin cycle with more notes" },
        { *loop.pitchVarianceGroup, "Pitch Variance", "Control how much the pattern changes each cycle" },
        { *loop.rhythmicTensionGroup, "Rhythmic Tension", "Move between *on-clave* and *off-clave* notes" },
        { *loop.velocityGroup, "Velocity", "Set velocity for accentuated (top slider) and regular (bottom slider) notes" },
    };
    for (const auto& g : groups)
    {
        auto* handler = g.group.getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << g.title;
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::group);
        EXPECT_EQ (handler->getTitle(), g.title);
        EXPECT_EQ (handler->getDescription(), g.description);
    }

    auto& maxThumb = loop.velocityAccessibility->maxThumb;
    EXPECT_EQ (loop.velocityAccessibility->minThumb.getTitle(), "Velocity Minimum");
    EXPECT_EQ (maxThumb.getTitle(), "Velocity Maximum");
    // Both velocity values are 80 before anything changes, so the text names the same number
    // twice.
    EXPECT_EQ (loop.velocitySlider.getTextFromValue (0.0), "80 - 80");
    // The upper thumb lies above the lower one on the vertical slider once they differ.
    paneltest::setFromHost (*processor.parameters.velocityRangeBottom, 40.0f);
    pumpMessages (10);
    // Smaller y is higher on screen, so with the bottom value at 40 the maximum thumb must sit
    // above the minimum.
    EXPECT_LT (maxThumb.getY(), loop.velocityAccessibility->minThumb.getY());

    KeyboardRangeComponent range ("corvalinRangeBottom", "corvalinRangeTop", processor);
    range.setSize (800, 105);
    editortest::moveTo (range);
    ASSERT_NE (range.getAccessibilityHandler(), nullptr);
    EXPECT_EQ (range.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::group);
    // The range group itself exposes no value; each thumb reports its own value below.
    EXPECT_EQ (range.getAccessibilityHandler()->getValueInterface(), nullptr);
    EXPECT_EQ (range.getTitle(), "Keyboard Range");

    // With the bottom raised to 61 and the top left at 72, the spoken values read C sharp 3 and
    // C4, counting middle C as C3.
    paneltest::setFromHost (*processor.parameters.corvalinRangeBottom, 61.0f);
    pumpMessages (10);
    const struct { AccessibleSliderThumb& thumb; const char* title; const char* spoken; } thumbs[] = {
        { range.thumbAccessibility->minThumb, "Range Minimum", "C sharp 3" },
        { range.thumbAccessibility->maxThumb, "Range Maximum", "C4" },
    };
    for (const auto& t : thumbs)
    {
        auto* handler = t.thumb.getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getTitle(), t.title);
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), t.spoken);
    }
}
} // namespace

namespace
{
// Assistive technology's "show menu" on a thumb opens the slider's text box for typing only
// where the box takes typing: the keyboard range's box only shows the range.
TEST_F (ControlPanelAccessibilityTest, ShowMenuOnAThumbOpensOnlyATextBoxThatTakesTyping)
{
    KeyboardRangeComponent range ("corvalinRangeBottom", "corvalinRangeTop", processor);
    range.setSize (800, 105);
    editortest::moveTo (range);
    auto* rangeBox = textBoxOf (range.rangeSlider);
    ASSERT_NE (rangeBox, nullptr);
    auto* rangeThumb = range.thumbAccessibility->minThumb.getAccessibilityHandler();
    ASSERT_NE (rangeThumb, nullptr);
    // The action is accepted even here, so only the box's editing state shows what it did.
    EXPECT_TRUE (rangeThumb->getActions().invoke (juce::AccessibilityActionType::showMenu));
    pumpMessages (10);
    EXPECT_FALSE (rangeBox->isBeingEdited());

    MelodyControls melody (processor);
    melody.setSize (650, 160);
    editortest::moveTo (melody);
    auto* lengthBox = textBoxOf (melody.phraseLengthSlider);
    ASSERT_NE (lengthBox, nullptr);
    auto* lengthThumb = melody.phraseLengthAccessibility->maxThumb.getAccessibilityHandler();
    ASSERT_NE (lengthThumb, nullptr);
    EXPECT_TRUE (lengthThumb->getActions().invoke (juce::AccessibilityActionType::showMenu));
    pumpMessages (10);
    // Asserted rather than expected, because the typing below needs an open editor.
    ASSERT_TRUE (lengthBox->isBeingEdited());
    editortest::typeText (*lengthBox, "3-5");
    editortest::pressKey (*lengthBox, juce::KeyPress (juce::KeyPress::returnKey));
    // Return is handled later on the message loop, so the test waits for editing to end before
    // reading the thumbs.
    ASSERT_TRUE (pumpUntil ([&] { return ! lengthBox->isBeingEdited(); }));
    EXPECT_EQ (melody.phraseLengthSlider.getMinValue(), 3.0);
    EXPECT_EQ (melody.phraseLengthSlider.getMaxValue(), 5.0);
}
} // namespace
