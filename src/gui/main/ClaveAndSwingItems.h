#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The item lists of the clave and swing selectors for a divisions choice, and how the selectors
// find the stored clave and swing among them. Message thread.

constexpr int customClaveItemId = 9998;

// The clave patterns of that divisions text (ids 1 + index; an empty pattern keeps its id but
// adds no item), a separator, then "Custom Clave..." (customClaveItemId). Clears first.
void fillClaveItems (juce::ComboBox& selector, const juce::String& divisions);

// The swing patterns for that divisions text's beat size, shown with ":" between the digits,
// ids 1 + index. Clears first.
void fillSwingItems (juce::ComboBox& selector, const juce::String& divisions);

// "212" -> "2:1:2"; the stored swing never holds ":".
juce::String makeSwingLabel (const juce::String& swing);

// Id of the first item whose text equals clave when blanks are ignored on both sides, -1 when
// none does. Separators are not items.
int findClaveItemId (const juce::ComboBox& selector, const juce::String& clave);

// Shows a stored clave without notification: nothing selected ("Select Clave") when it is
// empty, its item when the list has it (blanks ignored), else the text itself with no item.
void showClaveInSelector (juce::ComboBox& selector, const juce::String& clave);

// Id of the first swing item showing that stored swing, 0 when none does or swing is empty.
int findSwingItemId (const juce::ComboBox& selector, const juce::String& swing);

// What a rebuilt swing selector shows, and whether that has to be stored.
struct SwingChoice
{
    juce::String swing; // empty: nothing selected
    bool store = false;
};

// A stored swing that is an item of the new list stays as it is (nothing written). Only when
// it is empty or does not fit the beat size does the remembered swing of that beat size take
// over, else the straight default ("111" or "1111"), and that is written.
SwingChoice chooseSwing (const juce::ComboBox& swingSelector, const juce::String& storedSwing,
                         const juce::String& rememberedSwing, bool threePulseBeats);
