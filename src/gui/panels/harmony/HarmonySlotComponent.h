#pragma once

#include "gui/panels/harmony/KeyCursorMemory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class GridColours;
class UIFonts;

// One of the harmony editor's six chord slots: the chord as note names in the slot's grid
// colour, a click to edit it and a small button that removes it. The dialog writes the public
// fields and repaints. Message thread only.
class HarmonySlotComponent : public juce::Component
{
public:
    explicit HarmonySlotComponent (int slotIndex);
    ~HarmonySlotComponent() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    // The text the slot shows: its notes named from the tonic, "?" for a note outside 0 to 11.
    juce::String getChordText() const;

    std::function<void()> onSelect;
    std::function<void()> onRemove;
    int tonic = 0;
    int index;
    std::vector<int> notes;
    bool isSelected = false;
    bool isEnabled = true;
    bool isHovered = false;
    bool showFocus = false; // focus arrived by Tab (or Space after a click): the ring is drawn, keys pick
    juce::TextButton removeButton;

private:
    KeyCursorMemory cursorMemory;
    std::shared_ptr<GridColours> gridColours;
    std::shared_ptr<UIFonts> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonySlotComponent)
};
