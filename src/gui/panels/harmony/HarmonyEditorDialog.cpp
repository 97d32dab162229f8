/*
 * Builds and runs the harmony editor: six chord slots, a preset list with save and delete, a
 * pitch-class circle, a one-octave keyboard and a MIDI input switch, all drawn relative to the
 * processor's tonic. Every edit lands in the shared HarmonyEditorState first, and refreshAfterEdit
 * then reads the slots, button states and circle colours back from it, so the views follow the
 * state. The keyboard's selection is the live chord: onKeyboardSelectionChanged copies it into the
 * selected slot, and picking a slot or preset puts that slot's notes back on the keyboard. Closing
 * goes through confirmClose, which asks before unsaved chords are dropped, and its questions
 * appear as overlays nested inside the editor.
 */
#include "gui/panels/harmony/HarmonyEditorDialog.h"

#include "gui/framework/DialogOverlay.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/main/MessageDialog.h"
#include "gui/panels/harmony/HarmonyEditorState.h"
#include "gui/panels/harmony/HarmonyNoteNames.h"
#include "music/StyleIdentifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/HarmonyPresetLibrary.h"
#include "processor/SharedState.h"

namespace
{
const juce::String arrow = juce::String::charToString ((juce::juce_wchar) 0x2192);

// Editors alive per processor: a replaced editor dies after its successor was built, and must
// not clear the flag the successor set. Message thread only.
juce::Array<const CorvalinAudioProcessor*>& editorsOpen()
{
    // A function-local static, built on first use and shared by every editor in the process.
    static juce::Array<const CorvalinAudioProcessor*> open;
    return open;
}

// Reads an integer style value from the dialog's section; a missing property converts to 0, which
// the constructor's size fallback catches.
int styleInt (const juce::ValueTree& section, const juce::Identifier& key)
{
    return (int) section.getProperty (key);
}
} // namespace

HarmonyEditorDialog::HarmonyEditorDialog (HarmonyEditorState& s, CorvalinAudioProcessor& p)
    : Dialog ("Harmony Editor", "Close", {}),
      saveButton ("save " + arrow),
      deleteButton ("delete " + arrow),
      state (s),
      processor (p),
      section (style->tree.getChildWithName (IDs::HarmonyEditorDialog)),
      gridColours (GridColours::getInstance())
{
    presetList.setColour (juce::ComboBox::backgroundColourId, style->getColour ("dialogButtonBackgroundColour"));
    presetList.setColour (juce::ComboBox::textColourId, style->getColour ("dialogButtonTextColour"));
    presetList.setColour (juce::ComboBox::outlineColourId, style->getColour ("dialogButtonOutlineColour"));
    presetList.setColour (juce::ComboBox::arrowColourId, style->getColour ("dialogButtonTextColour"));
    presetList.setTitle ("Harmony presets");
    presetList.setTextWhenNothingSelected ("Harmony presets");
    presetList.setTextWhenNoChoicesAvailable ("No harmony presets");
    addAndMakeVisible (presetList);
    // Filled before onChange is set, and without notification, so building the list never loads a
    // preset.
    refreshPresetList();
    presetList.onChange = [this] { onPresetPicked(); };

    for (auto* button : { &saveButton, &deleteButton })
    {
        applyButtonColours (*button);
        addAndMakeVisible (*button);
    }
    saveButton.onClick = [this] { onSaveClicked(); };
    deleteButton.onClick = [this] { onDeleteClicked(); };

    addAndMakeVisible (graph);
    graph.onPitchClassClicked = [this] (int index) { onGraphClicked (index); };

    for (auto* button : { &clearButton, &selectButton })
    {
        applyButtonColours (*button);
        addAndMakeVisible (*button);
    }
    clearButton.onClick = [this] { onClearClicked(); };
    selectButton.onClick = [this] { onSelectClicked(); };

    keyboard.setTitle ("Piano Keyboard");
    keyboard.setDescription ("Select notes for harmony. Use arrow keys to navigate, Space to toggle selection.");
    keyboard.setWantsKeyboardFocus (true);
    keyboard.setAccessible (true);
    addAndMakeVisible (keyboard);

    const auto textColour = style->getColour ("dialogTextColour");
    midiInputToggle.setColour (juce::ToggleButton::tickColourId, textColour);
    midiInputToggle.setColour (juce::ToggleButton::tickDisabledColourId, textColour.withAlpha ((juce::uint8) 0x66));
    midiInputToggle.setTitle ("MIDI Input");
    midiInputToggle.setToggleState (false, juce::dontSendNotification);
    midiInputToggle.onClick = [this] { onMidiInputClicked(); };
    addAndMakeVisible (midiInputToggle);
    midiInputLabel.setText ("MIDI Input", juce::dontSendNotification);
    midiInputLabel.setColour (juce::Label::textColourId, textColour);
    midiInputLabel.setFont (fonts->regular13Font);
    addAndMakeVisible (midiInputLabel);

    // A click on a button leaves the keys where they were, so Return after it is still the
    // dialog's first button (or the keyboard's, once its cursor shows) and never clicks the
    // button again. Tab still reaches each button, and Return presses the one it marks.
    for (auto* button : std::initializer_list<juce::Button*> { &saveButton, &deleteButton, &clearButton, &selectButton,
                                                               &midiInputToggle })
        button->setMouseClickGrabsKeyboardFocus (false);

    for (int i = 0; i < HarmonyEditorState::numSlots; ++i)
    {
        // Each slot's callbacks capture its index by value, so slot i always reports i, even after
        // chords shift between slots.
        slots[(size_t) i] = std::make_unique<HarmonySlotComponent> (i);
        addAndMakeVisible (*slots[(size_t) i]);
        slots[(size_t) i]->onSelect = [this, i] { onSlotClicked (i); };
        slots[(size_t) i]->onRemove = [this, i] { onSlotRemoved (i); };
    }

    // The processor ignores "MIDI to Tonic" while an editor is open, so this stays valid.
    tonic = processor.getSharedState().getTonic();
    // Keyboard, circle and slots each get a copy of the tonic so all three place notes from the
    // same root; updateCircles redraws the circle with it.
    keyboard.tonic = tonic;
    graph.tonic = tonic;
    graph.updateCircles();
    for (auto& slot : slots)
        slot->tonic = tonic;

    // A state that already holds chords or a keyboard selection gets its keyboard notes, selected
    // slot and preset name put back on the new editor.
    if (state.getSlotCount() > 0 || ! state.selectedNotes.empty())
    {
        keyboard.setSelectedNotes (state.selectedNotes);
        keyboard.selectedSlot = state.selectedSlot;
        keyboard.repaint();
        if (state.presetName.isNotEmpty())
            selectPresetInList (state.presetName);
    }

    // Set only after the restore above, so putting back the old selection is not written into a
    // slot as a fresh edit.
    keyboard.onSelectionChanged = [this] { onKeyboardSelectionChanged(); };
    refreshAfterEdit();

    // Close, and Escape however it arrives (the overlay maps it to the second button).
    onButton1Clicked = [this] { return confirmClose(); };
    // button2 closes only when confirmClose allows it, the same check Close makes through
    // onButton1Clicked, whose false keeps the dialog open.
    button2.onClick = [this]
    {
        if (confirmClose())
            close();
    };

    auto width = styleInt (section, IDs::dialogWidth);
    auto height = styleInt (section, IDs::dialogHeight);
    // A missing or zero size in the style falls back to 350 by 570.
    setSize (width < 1 ? 350 : width, height < 1 ? 570 : height);

    // Registered only once everything else is built; the destructor undoes both steps.
    editorsOpen().add (&processor);
    processor.harmonyEditorOpen = true;
}

HarmonyEditorDialog::~HarmonyEditorDialog()
{
    // A question still open would answer into nothing: take it away with the editor.
    delete pendingQuestion.getComponent();

    // Nested overlays are children, which a component does not own.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<Dialog::Overlay*> (getChildComponent (i)))
            delete overlay;

    // Only one entry for this processor goes, so while two editors for it are alive the flag stays
    // true until the last one dies.
    editorsOpen().removeFirstMatchingValue (&processor);
    if (! editorsOpen().contains (&processor))
        processor.harmonyEditorOpen = false;

    // Unhooks this editor from the processor's keyboard state, and keeps the keyboard's notes in
    // the state so the next editor on it can restore them.
    setMidiInput (false);
    graph.setListenedState (nullptr);
    state.selectedNotes = keyboard.selectedNotes;
}

//==============================================================================
void HarmonyEditorDialog::refreshPresetList()
{
    presetList.clear (juce::dontSendNotification);
    const auto names = getHarmonyPresetNames();
    for (int position = 0; position < names.size(); ++position)
        if (names[position].isNotEmpty())
            presetList.addItem (names[position], position + 1);
    // The list starts with nothing chosen; callers select a name when one applies.
    presetList.setSelectedId (0, juce::dontSendNotification);
}

void HarmonyEditorDialog::selectPresetInList (const juce::String& name)
{
    for (int i = 0; i < presetList.getNumItems(); ++i)
    {
        if (presetList.getItemText (i) == name)
        {
            presetList.setSelectedItemIndex (i, juce::dontSendNotification);
            return;
        }
    }
    // A name not in the list, an empty one included, leaves the list showing nothing rather than a
    // stale preset.
    presetList.setSelectedId (0, juce::dontSendNotification);
}

void HarmonyEditorDialog::updateSlots()
{
    const auto count = state.getSlotCount();
    for (int k = 0; k < HarmonyEditorState::numSlots; ++k)
    {
        auto& slot = *slots[(size_t) k];
        slot.notes = state.chordSlots[(size_t) k];
        slot.isSelected = state.selectedSlot == k;
        // Slot 0 is always open and slot k opens once the count reaches k: with a count of 2,
        // slots 0, 1 and 2 can be picked and 3 to 5 cannot. onSlotClicked applies the same limit.
        slot.isEnabled = k == 0 || count >= k;
        if (! slot.isEnabled)
            slot.isHovered = false;
        // The remove button shows only on an open slot that holds notes.
        slot.removeButton.setVisible (slot.isEnabled && ! slot.notes.empty());
        slot.repaint();
    }
}

void HarmonyEditorDialog::updateButtonStates()
{
    const auto count = state.getSlotCount();
    // Save and Select need at least two slots, Clear one, and Delete a preset name.
    saveButton.setEnabled (count >= 2);
    deleteButton.setEnabled (state.presetName.isNotEmpty());
    clearButton.setEnabled (count >= 1);
    selectButton.setEnabled (count >= 2);
}

void HarmonyEditorDialog::updateGraphColours()
{
    // The selected slot's number picks a grid colour; an index with no colour there falls back to
    // grey.
    const auto known = state.selectedSlot >= 0 && state.selectedSlot < gridColours->tree.getNumChildren();
    const auto colour = known ? gridColours->getColour (state.selectedSlot, IDs::bright) : juce::Colour (0xff808080);

    std::map<int, juce::Colour> colours;
    // The circle marks the selected slot's notes plus whatever the keyboard holds, all in one
    // colour; jlimit keeps the index within the six slots.
    for (const auto note : state.chordSlots[(size_t) juce::jlimit (0, 5, state.selectedSlot)])
        colours[note] = colour;
    for (const auto note : keyboard.selectedNotes)
        colours[note] = colour;

    // Redraws only when the colour map changed, since this runs after every edit.
    if (colours != graph.circleColours)
    {
        graph.circleColours = std::move (colours);
        graph.updateCircles();
    }
}

void HarmonyEditorDialog::showSlotOnKeyboard (int slot)
{
    const auto& notes = state.chordSlots[(size_t) slot];
    // Going through clearKeyboardSelection also fires onSelectionChanged, which writes the empty
    // selection into the selected slot.
    if (notes.empty())
        clearKeyboardSelection();
    else
        keyboard.setSelectedNotes ({ notes.begin(), notes.end() });
}

void HarmonyEditorDialog::refreshAfterEdit()
{
    updateSlots();
    updateButtonStates();
    updateGraphColours();
}

void HarmonyEditorDialog::clearKeyboardSelection()
{
    // Clears the notes directly and then calls the handler by hand, so the slot and the views
    // follow as after any keyboard edit.
    keyboard.selectedNotes.clear();
    keyboard.repaint();
    if (keyboard.onSelectionChanged)
        keyboard.onSelectionChanged();
}

//==============================================================================
void HarmonyEditorDialog::onPresetPicked()
{
    // An id of 0 or less means nothing is chosen, so there is nothing to load.
    if (presetList.getSelectedId() <= 0)
        return;

    // Read now, before selectPresetInList puts the old name back; the lambda keeps this copy.
    const auto name = presetList.getText();
    if (state.hasUnsavedChords())
    {
        // Until the user answers, the list keeps naming what the slots hold.
        selectPresetInList (state.presetName);
        askBeforeDiscarding ([this, name]
        {
            selectPresetInList (name);
            loadPresetIntoSlots (name);
        });
        return;
    }

    loadPresetIntoSlots (name);
}

void HarmonyEditorDialog::loadPresetIntoSlots (const juce::String& name)
{
    juce::String id;
    std::vector<std::vector<int>> chords;

    // On failure the slots, name and id stay as they were.
    if (! loadHarmonyPreset (name, id, chords))
    {
        // The list must keep naming what the slots hold.
        selectPresetInList (state.presetName);
        showMessage ("Could Not Load", "The harmony preset \"" + name + "\" could not be read.");
        return;
    }

    state.presetId = id;
    state.presetName = name;
    state.fillSlots (chords);
    const auto count = (int) chords.size();
    // The selection goes to the first slot after the loaded chords: three chords select slot 3,
    // which is empty, so the next keyboard notes start a new chord there.
    state.selectedSlot = juce::jmin (count, 5);
    keyboard.selectedSlot = state.selectedSlot;
    keyboard.repaint();

    // With six or more chords the last slot is full: it is shown rather than cleared.
    showSlotOnKeyboard (state.selectedSlot);

    refreshAfterEdit();
}

void HarmonyEditorDialog::onKeyboardSelectionChanged()
{
    const auto& notes = keyboard.selectedNotes;
    // The whole selection replaces the chord in the selected slot, clamped to 0 to 5; an empty
    // selection leaves that slot empty.
    state.chordSlots[(size_t) juce::jlimit (0, 5, state.selectedSlot)].assign (notes.begin(), notes.end());
    refreshAfterEdit();
}

void HarmonyEditorDialog::onGraphClicked (int index)
{
    auto notes = keyboard.selectedNotes;
    // erase returns how many notes it removed, so a click removes a selected note and adds one
    // that is not selected.
    if (! notes.erase (index))
        notes.insert (index);
    keyboard.setSelectedNotes (notes);
}

void HarmonyEditorDialog::onSlotClicked (int index)
{
    // A slot past the count is not open yet (see updateSlots), so clicks on it do nothing.
    if (index > state.getSlotCount())
        return;

    state.selectedSlot = index;
    keyboard.selectedSlot = index;
    keyboard.repaint();

    showSlotOnKeyboard (index);

    refreshAfterEdit();
}

void HarmonyEditorDialog::onSlotRemoved (int index)
{
    // An empty slot has nothing to remove.
    if (state.chordSlots[(size_t) index].empty())
        return;

    // Later chords move down one place and the last slot empties: removing slot 1 of chords A, B,
    // C leaves A, C and four empty slots.
    for (int k = index; k < HarmonyEditorState::numSlots - 1; ++k)
        state.chordSlots[(size_t) k] = state.chordSlots[(size_t) k + 1];
    state.chordSlots.back().clear();

    // The selected slot may now hold another chord or none, so the keyboard is set to match; a
    // selection before the removed slot keeps its chord.
    if (state.selectedSlot >= index)
        showSlotOnKeyboard (state.selectedSlot);

    refreshAfterEdit();
}

void HarmonyEditorDialog::onClearClicked()
{
    // After the state is cleared, the keyboard is emptied and marks slot 0, and the preset list
    // shows nothing chosen.
    state.clear();
    clearKeyboardSelection();
    keyboard.selectedSlot = 0;
    keyboard.repaint();
    presetList.setSelectedId (0, juce::dontSendNotification);
    refreshAfterEdit();
}

void HarmonyEditorDialog::onSelectClicked()
{
    if (state.getSlotCount() < 2)
        return;

    // A successful save hands the harmony over only while this flag is still set; a cancelled
    // question on the way clears it.
    selectAfterSave = true;

    // Without a name yet, the save dialog asks for one first.
    if (state.presetName.isEmpty())
        onSaveClicked();
    // Slots changed since the last load or save, or a file without an id: save under the
    // preset's own name first, so what the main window gets is what the file holds.
    else if (state.slotsDifferFromSaved() || state.presetId.isEmpty())
        confirmThenSave (state.presetName, state.getChordsInSlotOrder());
    else
        handOverHarmony();
}

void HarmonyEditorDialog::handOverHarmony()
{
    // Cleared first so a later save does not hand over again; without a receiver the editor stays
    // open.
    selectAfterSave = false;
    if (! onHarmonySelected)
        return;

    onHarmonySelected (state.presetId);
    close();
}

//==============================================================================
void HarmonyEditorDialog::onMidiInputClicked()
{
    setMidiInput (midiInputToggle.getToggleState());
}

void HarmonyEditorDialog::setMidiInput (bool on)
{
    // Asking for the state already set does nothing, so this method never adds the listener twice
    // or removes one it did not add.
    if (on == midiInputOn)
        return;

    midiInputOn = on;
    processor.harmonyEditorMidiInput = on;

    if (on)
    {
        // The circle listens to the same keyboard state, and this editor adds notes to the
        // keyboard on each note-on.
        graph.setListenedState (&processor.inputKeyboardState);
        processor.inputKeyboardState.addListener (this);
    }
    else
    {
        processor.inputKeyboardState.removeListener (this);
        graph.setListenedState (nullptr);
    }
}

void HarmonyEditorDialog::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // Key k is the note k semitones above the tonic.
    auto notes = keyboard.selectedNotes;
    // Notes are only added and note-offs are ignored, so a chord played key by key builds up until
    // it is cleared or edited.
    notes.insert (noteAboveTonic (midiNoteNumber, tonic));
    keyboard.setSelectedNotes (notes);
}

void HarmonyEditorDialog::handleNoteOff (juce::MidiKeyboardState*, int, int, float) {}

//==============================================================================
bool HarmonyEditorDialog::keyPressed (const juce::KeyPress& key)
{
    // A dialog over the editor answers the keys that reach the editor behind it.
    if (auto* nested = nestedOverlay.get(); nested != nullptr && nested->isVisible())
        return nested->keyPressed (key);

    // Escape is consumed even when a question keeps the editor open.
    if (key == juce::KeyPress::escapeKey)
    {
        if (confirmClose())
            close();
        return true;
    }
    return false;
}

juce::Component* HarmonyEditorDialog::getFirstKeyTarget()
{
    return &keyboard;
}

void HarmonyEditorDialog::parentHierarchyChanged()
{
    // A click beside the editor must not throw unsaved chords away unasked.
    if (auto* overlay = dynamic_cast<Dialog::Overlay*> (getParentComponent()))
        overlay->onDismissRequested = [this] { return confirmClose(); };
}

bool HarmonyEditorDialog::confirmClose()
{
    // A discard question already on screen stands for the answer; asking again would stack a
    // second one.
    if (auto* question = discardQuestion.get(); question != nullptr && question->isVisible())
        return false;

    if (state.hasUnsavedChords())
    {
        askBeforeDiscarding ([this] { discardAndClose(); });
        return false;
    }

    // onClose runs only for a close that is let through.
    if (onClose)
        onClose();
    return true;
}

void HarmonyEditorDialog::askBeforeDiscarding (std::function<void()> discard)
{
    // The question takes the place of a save dialog that may be open: a "Select" waiting for
    // that save is called off with it.
    selectAfterSave = false;

    // Discard is the first button, so its handler runs the given action and returns true to let
    // the question close.
    auto dialog = std::make_unique<MessageDialog> ("Unsaved Chords", "Discard the chords you have not saved?",
                                                   "Discard", "Keep Editing");
    dialog->setSize (nestedMessageWidth, nestedMessageHeight);
    fitInside (*dialog);
    dialog->onButton1Clicked = [discard = std::move (discard)]
    {
        discard();
        return true;
    };
    showNestedDialog (std::move (dialog));
    // Remembered so confirmClose can tell that the question is still showing.
    discardQuestion = nestedOverlay;
}

void HarmonyEditorDialog::discardAndClose()
{
    // Skips confirmClose, since the user has just agreed to drop the chords.
    if (onClose)
        onClose();
    close();
}

void HarmonyEditorDialog::resized()
{
    Dialog::resized();

    // Close and Select form a pair centred where Dialog::resized put Close alone: with w 100 and
    // margin 10, the pair is 210 wide and starts 55 left of Close's old left edge.
    const auto closeBounds = button1.getBounds();
    const int w = closeBounds.getWidth();
    const int pair = 2 * w + margin;
    const int left = closeBounds.getX() + w / 2 - pair / 2;
    button1.setBounds (left, closeBounds.getY(), w, closeBounds.getHeight());
    selectButton.setBounds (left + w + margin, closeBounds.getY(), w, closeBounds.getHeight());

    const auto content = getContentArea();
    const int contentMargin = styleInt (section, IDs::contentMargin);
    const int x0 = content.getX() + contentMargin;
    const int width = juce::jmax (0, content.getWidth() - 2 * contentMargin);
    // Five pixels stay free above and below the content, and each band below takes at most what
    // remains, so a small dialog squeezes the lower bands towards zero height.
    int remaining = juce::jmax (0, content.getHeight() - 10);
    int y = content.getY() + 5;

    // Top row: preset list, then save and delete at the right.
    const int buttonMargin = styleInt (section, IDs::buttonMargin);
    const int saveWidth = styleInt (section, IDs::saveButtonWidth);
    const int deleteWidth = styleInt (section, IDs::deleteButtonWidth);
    const int rowH = juce::jmin (remaining, rowHeight);
    // Delete takes its width first, then the gap, then Save, and the list gets the rest less one
    // margin: with width 300, buttonMargin 8 and both buttons 60, the group is 128 and the list
    // 164.
    const int group = juce::jmin (width, buttonMargin + saveWidth + deleteWidth);
    const int deleteW = juce::jmin (group, deleteWidth);
    const int gap = juce::jmin (group - deleteW, buttonMargin);
    const int saveW = juce::jmin (group - deleteW - gap, saveWidth);
    deleteButton.setBounds (x0 + width - deleteW, y, deleteW, rowH);
    saveButton.setBounds (x0 + width - deleteW - gap - saveW, y, saveW, rowH);
    presetList.setBounds (x0, y, width - group - juce::jmin (width - group, buttonMargin), rowH);
    y += rowH;
    remaining -= rowH;

    // The circle, with Clear and the MIDI input switch in its lower corners.
    const int gapBelowRow = juce::jmin (remaining, margin);
    y += gapBelowRow;
    remaining -= gapBelowRow;
    const int graphH = juce::jmin (remaining, styleInt (section, IDs::radialGraphHeight));
    graph.setBounds (x0, y, width, graphH);

    const int sideH = juce::jmin (graphH, rowHeight);
    const int sideMargin = styleInt (section, IDs::graphSideMargin);
    const int sideWidth = styleInt (section, IDs::graphSideWidth);
    // Clear sits inside the left side margin and the MIDI switch inside the right one, each at
    // most sideWidth wide and one row tall, on the circle's bottom edge.
    const int a = juce::jmin (width, sideMargin);
    const int inner = width - a - juce::jmin (width - a, sideMargin);
    const int clearW = juce::jmin (inner, sideWidth);
    const int sideY = y + graphH - sideH;
    clearButton.setBounds (x0 + a, sideY, clearW, sideH);
    const int rightW = juce::jmin (inner - clearW, sideWidth);
    const int rightX = x0 + a + inner - rightW;
    // The tick box is at most a row height wide; its label takes the rest of the right group.
    const int toggleW = juce::jmin (rightW, rowHeight);
    midiInputToggle.setBounds (rightX, sideY, toggleW, sideH);
    midiInputLabel.setBounds (rightX + toggleW, sideY, rightW - toggleW, sideH);
    y += graphH;
    remaining -= graphH;

    // The keyboard, centred in its band.
    const int gapBelowGraph = juce::jmin (remaining, margin);
    y += gapBelowGraph;
    remaining -= gapBelowGraph;
    const int keyboardHeight = styleInt (section, IDs::keyboardHeight);
    const int band = juce::jmin (remaining, keyboardHeight);
    const int keyboardW = (int) (width * (double) section.getProperty (IDs::keyboardWidthRatio));
    // The keyboard keeps its full style height and is centred in the band: a band of 80 and a
    // height of 60 put it 10 below the band's top.
    keyboard.setBounds (x0 + (width - keyboardW) / 2, y + (band - keyboardHeight) / 2, keyboardW, keyboardHeight);
    y += band;
    remaining -= band;

    // The six slots.
    const int slotHeight = styleInt (section, IDs::slotHeight);
    const int slotSpacing = styleInt (section, IDs::slotSpacing);
    for (int k = 0; k < HarmonyEditorState::numSlots; ++k)
    {
        // The first slot is set off from the keyboard by margin, the others by slotSpacing.
        const int gapAbove = juce::jmin (remaining, k == 0 ? margin : slotSpacing);
        y += gapAbove;
        remaining -= gapAbove;
        const int h = juce::jmin (remaining, slotHeight);
        slots[(size_t) k]->setBounds (x0, y, width, h);
        y += h;
        remaining -= h;
    }
}
