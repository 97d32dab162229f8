/*
 * Fills the clave and swing combo boxes from tables looked up by the divisions text, and maps
 * stored strings back to item ids. Clave matching ignores blanks on both sides, while swing
 * matching compares against the label that makeSwingLabel builds. chooseSwing asks findSwingItemId
 * about the selector, so the selector must already be filled with the new list before it is
 * called.
 */
#include "ClaveAndSwingItems.h"

#include "music/ClaveMap.h"

namespace
{
juce::String withoutBlanks (const juce::String& text)
{
    return text.removeCharacters (" ");
}
} // namespace

void fillClaveItems (juce::ComboBox& selector, const juce::String& divisions)
{
    // Clearing without notification keeps the rebuild from firing the selector's change handler.
    selector.clear (juce::dontSendNotification);

    // Divisions text with no entry adds no patterns, but the separator and the custom item are
    // still added, so a custom clave can always be chosen.
    if (const auto* entry = findClaveEntry (divisions))
        for (int i = 0; i < entry->patterns.size(); ++i)
            if (entry->patterns[i].isNotEmpty())
                selector.addItem (entry->patterns[i], i + 1);

    selector.addSeparator();
    selector.addItem ("Custom Clave...", customClaveItemId);
}

void fillSwingItems (juce::ComboBox& selector, const juce::String& divisions)
{
    selector.clear (juce::dontSendNotification);

    const auto& patterns = getSwingPatternsFor (divisions);

    for (int i = 0; i < patterns.size(); ++i)
        selector.addItem (makeSwingLabel (patterns[i]), i + 1);
}

juce::String makeSwingLabel (const juce::String& swing)
{
    juce::StringArray digits;

    // Each character becomes its own piece, so "1111" gives "1:1:1:1" and an empty swing gives an
    // empty label.
    for (auto p = swing.getCharPointer(); ! p.isEmpty(); ++p)
        digits.add (juce::String::charToString (*p));

    return digits.joinIntoString (":");
}

int findClaveItemId (const juce::ComboBox& selector, const juce::String& clave)
{
    const auto wanted = withoutBlanks (clave);

    for (int i = 0; i < selector.getNumItems(); ++i)
        if (const auto id = selector.getItemId (i); id != 0 && withoutBlanks (selector.getItemText (i)) == wanted)
            return id;

    return -1;
}

void showClaveInSelector (juce::ComboBox& selector, const juce::String& clave)
{
    // Selecting id 0 leaves no item selected.
    if (clave.isEmpty())
        selector.setSelectedId (0, juce::dontSendNotification);
    else if (const auto id = findClaveItemId (selector, clave); id > 0)
        selector.setSelectedId (id, juce::dontSendNotification);
    else
        selector.setText (clave, juce::dontSendNotification);
}

int findSwingItemId (const juce::ComboBox& selector, const juce::String& swing)
{
    // An empty swing returns 0 before any label is built.
    if (swing.isEmpty())
        return 0;

    const auto label = makeSwingLabel (swing);

    for (int i = 0; i < selector.getNumItems(); ++i)
        if (selector.getItemText (i) == label)
            return selector.getItemId (i);

    return 0;
}

SwingChoice chooseSwing (const juce::ComboBox& swingSelector, const juce::String& storedSwing,
                         const juce::String& rememberedSwing, bool threePulseBeats)
{
    if (findSwingItemId (swingSelector, storedSwing) > 0)
        return { storedSwing, false };

    // Example: if the stored "212" is not in the list and nothing is remembered, both candidates
    // are the straight default "1111"; if it is present, it is returned and marked to be stored.
    const juce::String fallback = threePulseBeats ? "111" : "1111";
    const auto remembered = rememberedSwing.isNotEmpty() ? rememberedSwing : fallback;

    for (const auto& candidate : { remembered, fallback })
        if (findSwingItemId (swingSelector, candidate) > 0)
            return { candidate, true };

    // When no candidate is in the list, the result is an empty swing with nothing to store, so
    // nothing is selected or written.
    return {};
}
