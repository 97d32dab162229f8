/*
 * Gives the combo box an accessibility handler with the combo-box role, whose press and show-menu
 * actions both open the popup, whose title and help come from the box's name and tooltip, and
 * whose read-only value is the shown text passed through toSpeakableMusicText. Each call to
 * createAccessibilityHandler builds a fresh handler. The handler and its value interface hold
 * references to the box, so neither may outlive it.
 */
#include "AccessibleMusicComboBox.h"

#include "SpeakableMusicText.h"

namespace corvalin
{

// Constructed with an empty component name, so the accessible title stays empty until setName is
// called.
AccessibleMusicComboBox::AccessibleMusicComboBox() : juce::ComboBox (juce::String()) {}

std::unique_ptr<juce::AccessibilityHandler> AccessibleMusicComboBox::createAccessibilityHandler()
{
    return std::make_unique<AccessibleMusicComboBoxHandler> (*this);
}

static juce::AccessibilityActions makePopupActions (juce::ComboBox& box)
{
    // The box is captured by reference, so these actions are only usable while the box exists.
    auto open = [&box] { box.showPopup(); };
    return juce::AccessibilityActions()
        .addAction (juce::AccessibilityActionType::press, open)
        .addAction (juce::AccessibilityActionType::showMenu, open);
}

AccessibleMusicComboBox::AccessibleMusicComboBoxHandler::AccessibleMusicComboBoxHandler (AccessibleMusicComboBox& box)
    : juce::AccessibilityHandler (box,
                                  juce::AccessibilityRole::comboBox,
                                  makePopupActions (box),
                                  { std::make_unique<ValueInterface> (box) }),
      comboBox (box)
{
}

juce::String AccessibleMusicComboBox::AccessibleMusicComboBoxHandler::getTitle() const
{
    return comboBox.getName();
}

juce::String AccessibleMusicComboBox::AccessibleMusicComboBoxHandler::getHelp() const
{
    return comboBox.getTooltip();
}

juce::String AccessibleMusicComboBox::AccessibleMusicComboBoxHandler::ValueInterface::getCurrentValueAsString() const
{
    return toSpeakableMusicText (comboBox.getText());
}

} // namespace corvalin
