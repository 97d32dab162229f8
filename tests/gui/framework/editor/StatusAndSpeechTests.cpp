/*
 * Checks helpers that turn note names into spoken words, attach status-bar text to components, and
 * expose a music combo box to accessibility clients. toSpeakableMusicText is driven through a
 * table of inputs and expected outputs. The status wrappers are checked for fixed text, per-call
 * providers and text tied to toggle state. PopupCountingBox overrides showPopup to count calls, so
 * the accessibility actions can be invoked without opening a menu window.
 */
#include "gui/framework/AccessibleMusicComboBox.h"
#include "gui/framework/SpeakableMusicText.h"
#include "gui/framework/StatusMessageWrapper.h"

#include <gtest/gtest.h>

namespace
{
TEST (SpeakableMusicText, TurnsNoteNamesIntoWords)
{
    // After an upper-case letter, # becomes sharp and b becomes flat, and / becomes "or". Leading,
    // trailing and repeated blanks are dropped, and other characters pass through, so Eb7 gives "E
    // flat 7".
    const std::pair<const char*, const char*> cases[] = {
        { "C#/Db", "C sharp or D flat" },
        { "Bb", "B flat" },
        { "F#", "F sharp" },
        { "Ab/G#", "A flat or G sharp" },
        { "E", "E" },
        { "", "" },
        { "   ", "" },
        { "ab", "ab" },                 // lower case is not a note name
        { "Cb/B", "C flat or B" },
        { "Fb Gb", "F flat G flat" },   // doubled blanks collapse
        { "Eb7", "E flat 7" },
    };

    for (const auto& [input, expected] : cases)
        EXPECT_EQ (toSpeakableMusicText (input), juce::String (expected)) << "input: '" << input << "'";
}

TEST (StatusMessageWrapper, FixedTextProviderAndDefaults)
{
    // The constructor text becomes both the button text and the component name; the status message
    // starts empty.
    StatusMessageWrapper<juce::TextButton> button ("Copy");
    EXPECT_EQ (button.getButtonText(), "Copy");
    EXPECT_EQ (button.getName(), "Copy");
    EXPECT_TRUE (button.getStatusMessage().isEmpty());

    button.setStatusMessage ("Copy the *settings*");
    EXPECT_EQ (button.getStatusMessage(), "Copy the *settings*");

    // A provider wins over the fixed text, even when it has nothing to say.
    button.setStatusMessageProvider ([] { return juce::String(); });
    EXPECT_TRUE (button.getStatusMessage().isEmpty());

    // The provider is called on every getStatusMessage with no caching, so the count goes 1, then
    // 2.
    int calls = 0;
    button.setStatusMessageProvider ([&calls] { return "call " + juce::String (++calls); });
    EXPECT_EQ (button.getStatusMessage(), "call 1");
    EXPECT_EQ (button.getStatusMessage(), "call 2");
}

TEST (StatusToggleButtonWithState, TextFollowsTheCurrentState)
{
    StatusToggleButtonWithState toggle;
    EXPECT_TRUE (toggle.getStatusMessage().isEmpty());

    // With empty texts for both states, the status stays empty whatever the toggle shows.
    toggle.setStateMessages ("", "");
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (toggle.getStatusMessage().isEmpty());

    // setStateMessages takes the off text first and the on text second; the toggle is on here, so
    // the second text is shown.
    toggle.setStateMessages ("*Freeze* - hold", "*Generate* - new notes");
    EXPECT_EQ (toggle.getStatusMessage(), "*Generate* - new notes");
    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (toggle.getStatusMessage(), "*Freeze* - hold");

    toggle.setStateMessages ("off", "on");
    EXPECT_EQ (toggle.getStatusMessage(), "off");
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (toggle.getStatusMessage(), "on");
}

TEST (AccessibleMusicComboBox, SpeaksItsValueInWordsAndIsReadOnly)
{
    corvalin::AccessibleMusicComboBox box;
    box.setName ("Tonic");
    box.setTooltip ("Reference note");
    box.statusMessage = "Select the *reference note* for transposing all chords";
    EXPECT_EQ (box.getStatusMessage(), box.statusMessage);

    auto handler = box.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::comboBox);
    EXPECT_EQ (handler->getTitle(), "Tonic");
    EXPECT_EQ (handler->getHelp(), "Reference note");

    // The value interface is read-only and speaks the selected item's text through
    // toSpeakableMusicText; it is empty while nothing is selected.
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_TRUE (value->isReadOnly());
    EXPECT_TRUE (value->getCurrentValueAsString().isEmpty());

    box.addItem ("C", 1);
    box.addItem ("C#/Db", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    EXPECT_EQ (value->getCurrentValueAsString(), "C sharp or D flat");

    // Because the value is read-only, setting it through accessibility leaves the selection at id
    // 2.
    value->setValueAsString ("C");
    EXPECT_EQ (box.getSelectedId(), 2);

    EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::press));
    EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::showMenu));
}

// Counts popup requests instead of opening a menu window.
struct PopupCountingBox : corvalin::AccessibleMusicComboBox
{
    int popups = 0;
    void showPopup() override { ++popups; }
};

TEST (AccessibleMusicComboBox, BothActionsOpenThePopup)
{
    PopupCountingBox box;
    auto handler = box.createAccessibilityHandler();
    // invoke returns true for both actions, and each one calls showPopup once.
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (box.popups, 1);
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::showMenu));
    EXPECT_EQ (box.popups, 2);
}
} // namespace
