// The selectors and controls of the top rows: their items, looks and status texts.

#include "MainComponent.h"

#include "gui/framework/Style.h"
#include "gui/framework/TakeOnlyTypedNumbers.h"
#include "gui/framework/UIFonts.h"
#include "music/Constants.h"
#include "music/StyleIdentifiers.h"
#include "processor/SharedState.h"

namespace
{
// "12 (4x3)" -> "12  (4 beats of 3 divisions)"; a text without such a bracket stays as it is.
juce::String makeDivisionsLongText (const juce::String& text)
{
    // Worked example: in "12 (4x3)" open is 3 and close is 7, so base is "12 " with its trailing
    // space and inner is "4x3". A text that starts with a bracket, or lacks either bracket (index
    // -1), skips the rewrite and comes back unchanged.
    const int open = text.indexOfChar ('(');
    const int close = text.indexOfChar (')');
    if (open > 0 && open < close)
    {
        const auto base = text.substring (0, open);
        const auto inner = text.substring (open + 1, close);
        // The x must follow at least one character of the inner text, so "(x3)" or "(43)" leaves
        // the whole text as it was.
        if (const int x = inner.indexOfChar ('x'); x > 0)
            return base + " (" + inner.substring (0, x) + " beats of " + inner.substring (x + 1) + " divisions)";
    }
    return text;
}
} // namespace

// Item IDs in these selectors are the list index plus one, and refreshFromSharedState relies on
// this. It selects the tonic by getTonic() + 1 and the divisions by divisionNames.indexOf + 1,
// with ID 0 meaning nothing is selected.
void MainComponent::createUIComponents()
{
    // The casts give the braced list one element type, juce::Label*, so scaleLabel and
    // statusLabel, whose own types differ, can join the loop.
    for (auto* label : { &bpmLabel, &syncLabel, &tonicLabel, &tuningLabel, &harmonyLabel, &divisionsLabel, &swingLabel,
                         &claveLabel, static_cast<juce::Label*> (&scaleLabel), static_cast<juce::Label*> (&statusLabel),
                         &bpmMultipleLabel })
    {
        label->setFont (fonts->regular13Font);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        addAndMakeVisible (*label);
    }

    // These colours are read from the parameter state only here. updateBpmControl sets the tempo
    // text colour again on every refresh, because sync greys it.
    const auto textColour = Style::getStateColour (processor.parameterState, "textColour");
    const auto foregroundColour = Style::getStateColour (processor.parameterState, "foregroundColour");

    addAndMakeVisible (bpmSlider);
    bpmSlider.setLookAndFeel (&textInputSliderLookAndFeel);
    // The slider clamps what it is given to 10 to 300. In sync mode refreshFromSharedState sets
    // the rate times the host tempo, so a rate of "4/3" at a host tempo of 240 gives 320, which
    // shows as 300.
    bpmSlider.setRange (10.0, 300.0, 0.1);
    takeOnlyTypedNumbers (bpmSlider);
    bpmSlider.setSliderStyle (juce::Slider::LinearBarVertical);
    bpmSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
    bpmSlider.setSliderSnapsToMousePosition (false);
    bpmSlider.setPopupMenuEnabled (false);
    bpmSlider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    bpmSlider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    bpmSlider.setColour (juce::Slider::textBoxTextColourId, textColour);
    bpmSlider.setColour (juce::Slider::textBoxOutlineColourId, foregroundColour);
    bpmSlider.setColour (juce::TextEditor::textColourId, textColour);
    bpmSlider.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    bpmSlider.setColour (juce::TextEditor::outlineColourId, foregroundColour);

    for (int i = 0; i < noteNames.size(); ++i)
        tonicSelector.addItem (noteNames[i], i + 1);
    addAndMakeVisible (tonicSelector);

    tuningButton.onClick = [this] { showTuningPopupMenu(); };
    updateTuningButtonText();
    addAndMakeVisible (tuningButton);

    for (int i = 0; i < tempoMultipliers.size(); ++i)
        tempoMultiplierSelector.addItem (tempoMultipliers[i], i + 1);
    // Item 1 is only a starting pick. While sync is on, refreshFromSharedState replaces it with
    // the stored rate text.
    tempoMultiplierSelector.setSelectedId (1, juce::dontSendNotification);
    tempoMultiplierSelector.setEnabled (processor.getSharedState().getDawSync());
    addAndMakeVisible (tempoMultiplierSelector);

    // Empty names get no item, but the IDs stay index plus one. The IDs may therefore have gaps,
    // and indexOf + 1 in the refresh still finds the right item.
    for (int i = 0; i < divisionNames.size(); ++i)
    {
        const auto& text = divisionNames[i];
        if (text.isNotEmpty())
            divisionsSelector.addShortLongItem (text, makeDivisionsLongText (text), i + 1);
    }
    addAndMakeVisible (divisionsSelector);

    // The clave and swing selectors start with no items. refreshFromSharedState fills them through
    // refreshClaveAndSwingSelectors once divisions are stored, and checks them for null before
    // use.
    claveSelector = std::make_unique<StatusMessageWrapper<juce::ComboBox>> (juce::String());
    claveSelector->setStatusMessage ("Select *clave* pattern shown as black lines on the *grid*");
    addAndMakeVisible (*claveSelector);

    swingSelector = std::make_unique<StatusMessageWrapper<juce::ComboBox>> (juce::String());
    swingSelector->setStatusMessage ("Set *swing ratio* (micro-rhythmic durations of divisions within the beat)");
    addAndMakeVisible (*swingSelector);

    rebuildHarmonySelector();
    addAndMakeVisible (harmonySelector);
    harmonyPresetWatch = std::make_unique<HarmonyPresetWatch> ([this] (const juce::String& writtenId)
    {
        harmonyPresetsChanged (writtenId);
    });

    dawSyncButton.setName ("Sync");
    addAndMakeVisible (dawSyncButton);
    addAndMakeVisible (containerComponent);
    addAndMakeVisible (gridContainer);

    presetSelector.onPreviousPreset = [this] { selectPreviousPreset(); };
    presetSelector.onNextPreset = [this] { selectNextPreset(); };

    // The save button starts disabled; refreshFromSharedState enables it only once the shared
    // state is complete.
    savePresetButton.setEnabled (false);
    savePresetButton.setToggleState (true, juce::dontSendNotification);

    statusLabel.setVisible (false);
    statusLabel.setVisible (true);

    // The provider is asked each time the text is needed, so the message follows the sync toggle
    // without being set again.
    bpmSlider.setStatusMessageProvider ([this]
    {
        return processor.getSharedState().getDawSync() ? juce::String ("*Tempo* controlled by DAW (*Sync* active)")
                                                       : juce::String ("Set the *tempo* when not synced to DAW");
    });

    tonicSelector.statusMessage = "Select the *reference note* for transposing all chords";
    harmonySelector.setStatusMessage ("Select the *chords* - each chord appears as a row on the *grid*");
    divisionsSelector.setStatusMessage ("Set number of *divisions* in the corvalin cycle (3 or 4 divisions per beat)");
    tempoMultiplierSelector.setStatusMessage ("Set *playback rate* relative to DAW tempo (e.g., 2/3, 1, 4/3)");
    dawSyncButton.setStateMessages ("Plugin uses *internal* tempo control", "Plugin is *synced* to DAW tempo and transport");
    savePresetButton.setStatusMessage ("Save current settings as a *new preset*");
    deletePresetButton.setStatusMessage ("Delete the currently selected *preset*");
}

void MainComponent::updateBpmControl()
{
    // When synced, the tempo value comes from the host tempo times the playback rate. The slider
    // is then disabled and its text, label, editor and caret colours all take
    // disabledBpmTextColour; unsynced, they take the scheme's text colour.
    const bool synced = processor.getSharedState().getDawSync();
    const auto colour = synced ? disabledBpmTextColour : Style::getStateColour (processor.parameterState, "textColour");

    bpmSlider.setColour (juce::Slider::textBoxTextColourId, colour);
    bpmSlider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    bpmSlider.setColour (juce::Label::textColourId, colour);
    bpmSlider.setColour (juce::Label::textWhenEditingColourId, colour);
    bpmSlider.setColour (juce::TextEditor::textColourId, colour);
    bpmSlider.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    bpmSlider.setColour (juce::TextEditor::highlightedTextColourId, colour);
    bpmSlider.setColour (juce::CaretComponent::caretColourId, colour);
    bpmSlider.setEnabled (! synced);
}

// The position in the list comes from the stored preset name, not from the shown text: while
// the preset is modified the shown text carries " *" and matches no entry, and stepping from
// "nowhere" would jump to the first factory preset and throw the edits away. A name the list
// does not hold (yet) steps nowhere.
void MainComponent::selectPreviousPreset()
{
    // Index 0 has no previous entry, and a name not in the list gives a negative index; neither
    // case steps. sendNotificationSync runs the box's change handler before this returns.
    auto& box = presetSelector.comboBox;
    const int index = box.indexOfPreset (processor.getSharedState().getPreset());
    if (index > 0)
        box.setSelectedId (box.getItemId (index - 1), juce::sendNotificationSync);
}

void MainComponent::selectNextPreset()
{
    // The upper check stops at the last entry: with 5 items, index 4 gives 5, which is not below
    // 5, so nothing changes.
    auto& box = presetSelector.comboBox;
    const int index = box.indexOfPreset (processor.getSharedState().getPreset());
    if (index >= 0 && index + 1 < box.getNumItems())
        box.setSelectedId (box.getItemId (index + 1), juce::sendNotificationSync);
}
