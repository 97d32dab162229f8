/*
 * A dialog in which the user types 2s and 3s and sees at once whether they add up to the required
 * length or divide it evenly, with OK enabled only when that gives a pattern. The constructor
 * restricts the input, ties each text change to validate and starts with OK disabled. validate
 * rebuilds the pattern and the result text from scratch each time, and lengthChanged stores a new
 * length and validates again, so text typed for the old length is judged against the new one.
 * resized stacks the three pieces in a fixed 110 px block centred vertically.
 */
#include "CustomClaveDialog.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/main/DialogTextEditor.h"
#include "music/StyleIdentifiers.h"

namespace
{
constexpr int contentBlockHeight = 110;
constexpr int sideInset = 15;
} // namespace

CustomClaveDialog::CustomClaveDialog (int length)
    : Dialog ("Custom Clave", "OK", "Cancel"),
      requiredLength (length)
{
    const auto textColour = style->getColour (IDs::dialogTextColour);

    descriptionLabel.setJustificationType (juce::Justification::centred);
    descriptionLabel.setColour (juce::Label::textColourId, textColour);
    descriptionLabel.setFont (fonts->regular13Font);
    descriptionLabel.setText ("Enter a pattern of 2s and 3s for length " + juce::String (requiredLength),
                              juce::dontSendNotification);
    addAndMakeVisible (descriptionLabel);

    styleDialogTextEditor (patternEditor);
    // The filter lets only '2', '3' and blanks in, up to maxInputLength characters, so validate's
    // digit arithmetic only ever adds 2s and 3s.
    patternEditor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (maxInputLength, "23 "), true);
    patternEditor.setJustification (juce::Justification::centred);
    patternEditor.setTitle ("Clave pattern");
    addAndMakeVisible (patternEditor);

    resultLabel.setJustificationType (juce::Justification::centred);
    resultLabel.setColour (juce::Label::textColourId, textColour);
    resultLabel.setFont (fonts->regular13Font);
    addAndMakeVisible (resultLabel);

    patternEditor.onTextChange = [this] { validate(); };
    // OK starts disabled because the editor is empty.
    button1.setEnabled (false);

    setSize (width, 7 * rowHeight + 8 * margin);
}

void CustomClaveDialog::resized()
{
    Dialog::resized();

    const auto area = getContentArea();
    const auto left = area.getX() + sideInset;
    const auto w = area.getWidth() > 2 * sideInset ? area.getWidth() - 2 * sideInset : 0;
    // The block is centred vertically; when the area is shorter than 110 px, it starts at the
    // area's top.
    const auto top = area.getY() + juce::jmax (0, area.getHeight() - contentBlockHeight) / 2;
    const auto labelHeight = (int) dialogSection.getProperty (IDs::descriptionLabelHeight);
    const auto editorHeight = (int) dialogSection.getProperty (IDs::textEditorHeight);

    // Each piece takes the smaller of its wanted height and what is left of the 110 px. Example
    // with labels of 20, an editor of 30 and a margin of 10: the label gets 20, then a gap of 10,
    // the editor 30, a gap of 10 and the result label 20.
    const auto d = juce::jmin (labelHeight, contentBlockHeight);
    descriptionLabel.setBounds (left, top, w, d);

    const auto rest = contentBlockHeight - d;
    const auto gap1 = juce::jmin (margin, rest);
    const auto e = juce::jmin (editorHeight, rest - gap1);
    patternEditor.setBounds (left, top + d + gap1, w, e);

    const auto rest2 = rest - gap1 - e;
    const auto gap2 = juce::jmin (margin, rest2);
    resultLabel.setBounds (left, top + d + gap1 + e + gap2, w, juce::jmin (labelHeight, rest2 - gap2));
}

void CustomClaveDialog::validate()
{
    // Blanks are removed, so "3 3 2" is read as "332".
    const auto typed = patternEditor.getText().removeCharacters (" ");
    juce::String result;
    pattern.clear();

    if (typed.isNotEmpty())
    {
        int sum = 0;
        for (auto p = typed.getCharPointer(); ! p.isEmpty(); ++p)
            sum += (int) (*p - '0');

        // An exact sum keeps the typed text. A sum that divides the length is shown as a repeat:
        // for length 15, "32" sums to 5 and becomes "(32)x3".
        if (sum == requiredLength)
            pattern = typed;
        else if (sum > 0 && sum < requiredLength && requiredLength % sum == 0)
            pattern = "(" + typed + ")x" + juce::String (requiredLength / sum);

        // Example for length 8: typing "32" gives a sum of 5, which does not divide 8, so the text
        // reports 3 remaining; typing "3232" gives 10, so it reports "Over by 2". Empty input
        // leaves both the result and the pattern empty.
        if (pattern.isNotEmpty())
            result = "Result: " + pattern;
        else if (sum < requiredLength)
            result << sum << " of " << requiredLength << juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 "))
                   << (requiredLength - sum) << " remaining";
        else
            result << "Over by " << (sum - requiredLength);
    }

    resultLabel.setText (result, juce::dontSendNotification);
    // OK stays enabled only while the text yields a pattern.
    button1.setEnabled (pattern.isNotEmpty());
}

void CustomClaveDialog::lengthChanged (int newLength)
{
    requiredLength = newLength;
    descriptionLabel.setText ("The length changed: enter 2s and 3s for " + juce::String (requiredLength),
                              juce::dontSendNotification);
    // Validating again keeps the result text and OK in step with the new length.
    validate();
}
