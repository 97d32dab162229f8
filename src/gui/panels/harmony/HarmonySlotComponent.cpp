#include "gui/panels/harmony/HarmonySlotComponent.h"

#include "gui/framework/GridColours.h"
#include "gui/framework/UIFonts.h"
#include "music/Identifiers.h"
#include "gui/panels/harmony/HarmonyNoteNames.h"

HarmonySlotComponent::HarmonySlotComponent (int slotIndex)
    : index (slotIndex), gridColours (GridColours::getInstance()), fonts (UIFonts::getInstance())
{
    removeButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0x00d7));
    removeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    removeButton.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack); // a bare cross
    removeButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    removeButton.setTitle ("Remove chord " + juce::String (slotIndex + 1));
    removeButton.onClick = [this]
    {
        if (onRemove)
            onRemove();
    };
    addChildComponent (removeButton);

    // A click takes the focus to the slot itself: left on the cross (or handed to it when the
    // slot wanted none), a later Return would click it and remove a chord.
    setWantsKeyboardFocus (true);
    removeButton.setMouseClickGrabsKeyboardFocus (false);
}

HarmonySlotComponent::~HarmonySlotComponent() = default;

void HarmonySlotComponent::resized()
{
    removeButton.setBounds (getWidth() - getHeight(), 2, getHeight() - 4, getHeight() - 4);
}

void HarmonySlotComponent::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled)
    {
        isHovered = true;
        repaint();
    }
}

void HarmonySlotComponent::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void HarmonySlotComponent::mouseDown (const juce::MouseEvent&)
{
    if (isEnabled && onSelect)
        onSelect();
}

bool HarmonySlotComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown()
        || (key.getKeyCode() != juce::KeyPress::returnKey && key.getKeyCode() != juce::KeyPress::spaceKey))
        return false;

    // Keys act on a slot only when its ring shows (reached with Tab). After a click the slot is
    // picked already: Return goes on to the dialog, which presses its first button as every
    // dialog does, and Space shows the ring, as on the keyboard. They never remove its chord.
    if (! showFocus)
    {
        if (key.getKeyCode() == juce::KeyPress::returnKey)
            return false;
        showFocus = true;
        repaint();
        return true;
    }

    if (isEnabled && onSelect)
        onSelect();
    return true;
}

void HarmonySlotComponent::focusGained (FocusChangeType cause)
{
    showFocus = cursorMemory.cursorShowsOnGain (cause);
    repaint();
}

void HarmonySlotComponent::focusLost (FocusChangeType)
{
    cursorMemory.keysLeft (*this, showFocus);
    showFocus = false;
    repaint();
}

juce::String HarmonySlotComponent::getChordText() const
{
    juce::StringArray names;
    for (const auto note : notes)
        names.add (note >= 0 && note <= 11 ? nameOfNoteAboveTonic (note, tonic) : juce::String ("?"));
    return names.joinIntoString (", ");
}

void HarmonySlotComponent::paint (juce::Graphics& g)
{
    const auto known = index >= 0 && index < gridColours->tree.getNumChildren();
    const auto dark = known ? gridColours->getColour (index, IDs::dark) : juce::Colour (0xff555555);
    const auto bright = known ? gridColours->getColour (index, IDs::bright) : juce::Colour (0xff808080);

    const auto area = getLocalBounds().toFloat().reduced (2.0f);
    const auto fill = ! isEnabled ? dark.withAlpha ((juce::uint8) 0x4c)
                    : isSelected  ? bright.withAlpha ((juce::uint8) 0x66)
                    : isHovered   ? dark.withAlpha ((juce::uint8) 0xcc)
                                  : dark.withAlpha ((juce::uint8) 0x99);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 4.0f);

    if (isSelected)
    {
        g.setColour (bright);
        g.drawRoundedRectangle (area, 4.0f, 2.0f);
    }

    // Reached with Tab: a ring inside the outline, as on the keyboard's keys.
    if (showFocus)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
        g.drawRoundedRectangle (area.reduced (3.0f), 3.0f, 1.5f);
    }

    if (notes.empty())
        return;

    auto textWidth = juce::jmax (0.0f, area.getWidth() - 20.0f);
    if (removeButton.isVisible())
        textWidth -= juce::jmin (textWidth, (float) removeButton.getWidth() + 4.0f);

    g.setColour (isEnabled ? juce::Colours::white : juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    g.setFont (juce::Font (fonts->mainRegularTypeface).withHeight (14.0f));
    g.drawText (getChordText(), juce::Rectangle<float> (12.0f, 2.0f, textWidth, area.getHeight()),
                juce::Justification::centredLeft, true);
}
