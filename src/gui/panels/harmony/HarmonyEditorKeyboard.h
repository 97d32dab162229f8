#pragma once

#include "gui/panels/harmony/KeyCursorMemory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>

class GridColours;
class Style;
class UIFonts;

// One octave of piano keys on which the notes of the chord being edited are toggled, by mouse,
// by the arrow keys with Space or Return, or by an accessibility client. Space and Return act
// only on a key cursor the musician sees (shown after Tab or an arrow); a click leaves it where
// it is. Key k is the note k semitones above the tonic and carries that note's name. Message
// thread only.
class HarmonyEditorKeyboard : public juce::Component
{
public:
    HarmonyEditorKeyboard();
    ~HarmonyEditorKeyboard() override;

    // Takes the notes (keys 0 to 11) and reports a selection change, even an unchanged one.
    void setSelectedNotes (const std::set<int>& notes);
    // Toggles focusedKey, reports it and tells accessibility clients.
    void toggleFocusedKey();

    // The key under a point, black keys first; -1 outside every key.
    int getKeyAt (juce::Point<int> position) const;
    juce::Rectangle<float> getKeyBounds (int key) const;
    juce::String getKeyName (int key) const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> onSelectionChanged;
    std::set<int> selectedNotes;
    int tonic = 0;          // written by the dialog, then repainted
    int selectedSlot = 0;   // its grid colour marks the selection
    int focusedKey = 0;
    bool showFocus = false; // the key cursor is drawn: after Tab, an arrow or Space, until the keys
                            // go to another control (a window switch or a question over it keeps it)

    static bool isBlackKey (int key) noexcept;

private:
    void notifyAccessibility();
    juce::Colour getSelectionColour() const;
    void drawLabel (juce::Graphics&, int key, juce::Rectangle<float> box, float fontHeight, float padding,
                    juce::Colour colour) const;

    KeyCursorMemory cursorMemory;
    float whiteKeyWidth = 0.0f;
    float blackKeyWidth = 0.0f;
    float blackKeyHeight = 0.0f;
    std::shared_ptr<GridColours> gridColours;
    std::shared_ptr<Style> style;
    std::shared_ptr<UIFonts> fonts;
    juce::ValueTree section;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyEditorKeyboard)
};
