/*
 * Unit tests for the harmony editor's piano keyboard and chord slot components, each built
 * standalone with a loaded style. The keyboard fixture places a focusable neighbour button and the
 * keyboard in a desktop window, so that clicks, focus grabs and Tab traversal behave as in the
 * dialog. Every onSelectionChanged call is counted. The cases cover key names counted from the
 * tonic, black keys taking clicks before the white keys under them, arrow wraparound, arrows with
 * modifiers being refused, when the focus ring shows, the accessibility handler, chord text,
 * disabled slots, and the colours drawn when the style's grid has few colours.
 */
#include "support/EditorTestHarness.h"
#include "gui/framework/StyleFixture.h"
#include "gui/panels/harmony/HarmonyEditorKeyboard.h"
#include "gui/panels/harmony/HarmonySlotComponent.h"

#include <gtest/gtest.h>

namespace
{
// A keyboard of 280 x 80 in a window: white keys 40 wide, black keys 24 wide and 48 high.
class HarmonyEditorKeyboardTest : public ::testing::Test
{
protected:
    LoadedStyle loadedStyle;
    juce::Component window;
    // A focusable sibling ahead of the keyboard. Tab from it moves focus into the keyboard, and
    // grabbing focus back takes it from the keyboard.
    juce::TextButton neighbour { "Before" };
    HarmonyEditorKeyboard keyboard;
    // The number of onSelectionChanged calls, used to check that each toggle reports exactly once,
    // including a toggle off.
    int changes = 0;

    HarmonyEditorKeyboardTest()
    {
        window.setBounds (0, 0, 400, 200);
        neighbour.setBounds (0, 0, 50, 20);
        neighbour.setWantsKeyboardFocus (true);
        keyboard.setBounds (50, 50, 280, 80);
        keyboard.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (neighbour);
        window.addAndMakeVisible (keyboard);
        window.setVisible (true);
        // Focus and key tests need the window on the desktop; the destructor takes it off again.
        window.addToDesktop (0);
        keyboard.onSelectionChanged = [this] { ++changes; };
    }

    ~HarmonyEditorKeyboardTest() override { window.removeFromDesktop(); }
};

TEST_F (HarmonyEditorKeyboardTest, KeysAreNamedFromTheTonic)
{
    keyboard.tonic = 2;
    EXPECT_EQ (keyboard.getKeyName (0), "D");
    EXPECT_EQ (keyboard.getKeyName (1), "Eb");
    // Names count from the tonic: with tonic 2, key 10 is (2 + 10) mod 12 = 0, which is C, and key
    // 1 is 3, which is spelled Eb.
    EXPECT_EQ (keyboard.getKeyName (10), "C");
}

TEST_F (HarmonyEditorKeyboardTest, BlackKeysAreHitFirst)
{
    // x 35 lies inside white key 0 (0 to 40) and also inside black key 1. y 10 is within the black
    // keys' 48-pixel height, so the black key takes the click.
    editortest::click (keyboard, juce::Point<float> (35.0f, 10.0f)); // over white key 0 and black key 1
    EXPECT_EQ (keyboard.selectedNotes, (std::set<int> { 1 }));
    // y 60 is below the black keys, so the same x reaches white key 0.
    editortest::click (keyboard, juce::Point<float> (35.0f, 60.0f)); // below the black keys
    EXPECT_EQ (keyboard.selectedNotes, (std::set<int> { 0, 1 }));
    editortest::click (keyboard, juce::Point<float> (35.0f, 10.0f)); // again: off
    EXPECT_EQ (keyboard.selectedNotes, (std::set<int> { 0 }));
    EXPECT_EQ (changes, 3);
}

TEST_F (HarmonyEditorKeyboardTest, ArrowsWrapAndSpaceToggles)
{
    keyboard.grabKeyboardFocus();
    ASSERT_TRUE (keyboard.hasKeyboardFocus (false));

    // The cursor starts at key 0, so Left wraps it to 11 and Right wraps it back to 0.
    editortest::pressKey (keyboard, juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (keyboard.focusedKey, 11);
    editortest::pressKey (keyboard, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (keyboard.focusedKey, 0);
    editortest::pressKey (keyboard, juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_EQ (keyboard.selectedNotes, (std::set<int> { 0 }));

    // Right with Shift, Ctrl or Alt is not consumed, since keyPressed returns false, and the
    // cursor does not move.
    for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                 juce::ModifierKeys::altModifier })
        EXPECT_FALSE (keyboard.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, modifier, 0)));
    EXPECT_EQ (keyboard.focusedKey, 0);
}

TEST_F (HarmonyEditorKeyboardTest, FocusRingOnlyAfterTab)
{
    // A click followed by a direct focus grab leaves the ring hidden. Only focus that arrives by
    // Tab from the neighbour shows the ring, and losing focus hides it again.
    editortest::click (keyboard, juce::Point<float> (35.0f, 60.0f));
    keyboard.grabKeyboardFocus();
    EXPECT_FALSE (keyboard.showFocus);

    neighbour.grabKeyboardFocus();
    editortest::pressKey (neighbour, juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (keyboard.hasKeyboardFocus (false));
    EXPECT_TRUE (keyboard.showFocus);

    neighbour.grabKeyboardFocus();
    EXPECT_FALSE (keyboard.showFocus);
}

TEST_F (HarmonyEditorKeyboardTest, AccessibleAsAGroupWithAToggle)
{
    keyboard.tonic = 2;
    // The handler speaks for the key under the cursor. With tonic 2, cursor key 0 is D, and after
    // the toggle key 3 is (2 + 3) = 5, which is F, now selected.
    auto handler = keyboard.createAccessibilityHandler();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::group);
    EXPECT_EQ (handler->getTitle(), "D not selected");
    EXPECT_EQ (handler->getDescription(), "Piano key. Use arrow keys to navigate, Space to toggle selection.");

    keyboard.focusedKey = 3;
    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::toggle));
    EXPECT_EQ (keyboard.selectedNotes, (std::set<int> { 3 }));
    EXPECT_EQ (handler->getTitle(), "F selected");
    // A toggle made through accessibility reports its change in the same way as a click.
    EXPECT_EQ (changes, 1);
}

TEST (HarmonySlotComponentTest, ChordTextFollowsTheTonic)
{
    LoadedStyle loadedStyle;
    HarmonySlotComponent slot (0);
    slot.notes = { 0, 4, 7 };
    EXPECT_EQ (slot.getChordText(), "C, E, G");
    slot.tonic = 5;
    EXPECT_EQ (slot.getChordText(), "F, A, C");
    // Notes are read from the tonic 5: note 0 is F, while 12 falls outside the twelve keys and is
    // shown as "?".
    slot.notes = { 0, 12 };
    EXPECT_EQ (slot.getChordText(), "F, ?");
}

TEST (HarmonySlotComponentTest, DisabledSlotIgnoresPointerAndRemoveOnlyReports)
{
    LoadedStyle loadedStyle;
    juce::Component window;
    window.setBounds (0, 0, 300, 40);
    HarmonySlotComponent slot (5);
    slot.setBounds (0, 0, 264, 28);
    window.addAndMakeVisible (slot);

    int selects = 0, removes = 0;
    slot.onSelect = [&] { ++selects; };
    slot.onRemove = [&] { ++removes; };
    slot.notes = { 0, 4, 7 };

    // When isEnabled is false, a click neither selects the slot nor leaves it marked as hovered.
    slot.isEnabled = false;
    editortest::click (slot, juce::Point<float> (40.0f, 14.0f));
    EXPECT_EQ (selects, 0);
    EXPECT_FALSE (slot.isHovered);

    slot.isEnabled = true;
    editortest::click (slot, juce::Point<float> (40.0f, 14.0f));
    EXPECT_EQ (selects, 1);

    // The remove button is made visible by hand here. A click on it fires onRemove alone: it does
    // not select the slot.
    slot.removeButton.setVisible (true);
    editortest::click (slot, slot.removeButton.getBounds().getCentre().toFloat());
    EXPECT_EQ (removes, 1);
    EXPECT_EQ (selects, 1);
    EXPECT_EQ (slot.notes, (std::vector<int> { 0, 4, 7 })); // moving chords is the dialog's business
    window.removeFromDesktop();
}

TEST (HarmonySlotComponentTest, FallbackColoursWhenTheGridHasFewerColours)
{
    LoadedStyle loadedStyle;
    auto& colours = loadedStyle.gridColours->tree;
    // Drops grid colours from the end until three remain, so slot 5 must use the fallback colours.
    while (colours.getNumChildren() > 3)
        colours.removeChild (colours.getNumChildren() - 1, nullptr);

    HarmonySlotComponent slot (5);
    slot.setBounds (0, 0, 200, 28);
    const auto fill = slot.createComponentSnapshot (slot.getLocalBounds(), true, 1.0f).getPixelAt (100, 4);
    // The slot's fill is drawn with alpha 0x99 over a fixed grey; the test checks the alpha and
    // the opaque colour separately.
    EXPECT_EQ (fill.getAlpha(), 0x99);
    EXPECT_EQ (fill.withAlpha ((juce::uint8) 0xff), juce::Colour (0xff555555));

    HarmonyEditorKeyboard keyboard;
    keyboard.setBounds (0, 0, 280, 80);
    keyboard.selectedSlot = 5;
    keyboard.selectedNotes = { 0 };
    // Pixel (20, 55) sits inside white key 0 and below the black keys' 48 pixels, so it shows the
    // selected-key colour used for slot 5.
    EXPECT_EQ (keyboard.createComponentSnapshot (keyboard.getLocalBounds(), true, 1.0f).getPixelAt (20, 55),
               juce::Colour (0xff508fff));
}
} // namespace
