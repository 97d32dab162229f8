#pragma once

#include "gui/framework/Dialog.h"
#include "gui/panels/harmony/HarmonyEditorKeyboard.h"
#include "gui/panels/harmony/HarmonyRadialGraph.h"
#include "gui/panels/harmony/HarmonySlotComponent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CorvalinAudioProcessor;
class GridColours;
struct HarmonyEditorState;

// The harmony editor: up to six chords, one per slot, picked on a one-octave keyboard, a
// pitch-class circle or a MIDI instrument, kept as harmony preset files and handed to the main
// window with "Select". It edits the state it is given in place; the state outlives it.
//
// Thread contract: message thread only. The MIDI input arrives through the processor's
// inputKeyboardState, which the processor feeds from its timer on the message thread, so the
// note callback changes the selection directly.
class HarmonyEditorDialog : public Dialog,
                            private juce::MidiKeyboardState::Listener
{
public:
    HarmonyEditorDialog (HarmonyEditorState& state, CorvalinAudioProcessor& processor);
    ~HarmonyEditorDialog() override;

    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void parentHierarchyChanged() override;
    // The keys start on the keyboard, the editor's main control, with its cursor hidden: Return
    // is the dialog's first button until the musician works the keyboard with keys.
    juce::Component* getFirstKeyTarget() override;

    // Run when the user closes the editor without confirming a harmony ("Close", Escape or a
    // click outside it), after any unsaved chords were let go.
    std::function<void()> onClose;
    // Run with the id of the confirmed harmony preset; the editor closes afterwards.
    std::function<void (const juce::String& presetId)> onHarmonySelected;

    // Asks for a name and saves the slots as a harmony preset.
    void onSaveClicked();
    // Writes the preset file (after any question has been answered) and takes the name and id.
    // On failure shows the reason and changes nothing; returns whether the file was written.
    bool saveHarmonyPresetWithName (const juce::String& name, const std::vector<std::vector<int>>& chords);
    // Asks, then removes the file of the preset being edited.
    void onDeleteClicked();

    // Children, for the main window's tests and the snapshot tool.
    juce::ComboBox& getPresetList() noexcept { return presetList; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }
    juce::TextButton& getSelectButton() noexcept { return selectButton; }
    juce::ToggleButton& getMidiInputToggle() noexcept { return midiInputToggle; }
    HarmonyRadialGraph& getGraph() noexcept { return graph; }
    HarmonyEditorKeyboard& getKeyboard() noexcept { return keyboard; }
    HarmonySlotComponent& getSlot (int index) const { return *slots[(size_t) index]; }
    // The save dialog, delete confirmation, question or message shown over the editor, or null.
    Dialog::Overlay* getNestedOverlay() const noexcept { return nestedOverlay.get(); }

    // Whether the editor may close now. With unsaved chords in the slots it asks whether to
    // discard them and answers false; "Discard" then closes the editor.
    bool confirmClose();

private:
    // Messages shown over the editor, which is narrower than the main window's messages.
    static constexpr int nestedMessageWidth = 264;
    static constexpr int nestedMessageHeight = 150;

    void refreshPresetList();
    void updateSlots();
    void updateButtonStates();
    void updateGraphColours();
    void clearKeyboardSelection();
    // The keyboard takes the notes of a slot (an empty slot clears it).
    void showSlotOnKeyboard (int slot);
    // updateSlots, updateButtonStates and updateGraphColours, after every edit.
    void refreshAfterEdit();
    void selectPresetInList (const juce::String& name);

    void onPresetPicked();
    void loadPresetIntoSlots (const juce::String& name);
    void onKeyboardSelectionChanged();
    void onGraphClicked (int index);
    void onSlotClicked (int index);
    void onSlotRemoved (int index);
    void onClearClicked();
    void onSelectClicked();
    void onMidiInputClicked();
    void handOverHarmony();

    // Saves under a name after the questions that name calls for (overwriting another preset,
    // dropping chords the file holds beyond the six shown).
    void confirmThenSave (const juce::String& name, const std::vector<std::vector<int>>& chords);
    void askThenSave (const juce::String& title, const juce::String& message, const juce::String& name,
                      const std::vector<std::vector<int>>& chords);
    juce::String chooseIdForSave (const juce::String& name) const;
    void deletePresetBeingEdited();
    // Asks whether unsaved chords may go; `discard` runs when the user says yes.
    void askBeforeDiscarding (std::function<void()> discard);
    void discardAndClose();

    // Shows a dialog over this editor only, given a picture of the editor to blur behind it.
    void showNestedDialog (std::unique_ptr<Dialog> dialog);
    void fitInside (Dialog& dialog) const;
    void showMessage (const juce::String& title, const juce::String& message);

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void setMidiInput (bool on);

    juce::ComboBox presetList;
    juce::TextButton saveButton;
    juce::TextButton deleteButton;
    juce::TextButton clearButton { "Clear" };
    juce::TextButton selectButton { "Select" };
    bool selectAfterSave = false;
    HarmonyRadialGraph graph;
    HarmonyEditorKeyboard keyboard;
    juce::ToggleButton midiInputToggle;
    juce::Label midiInputLabel;
    std::array<std::unique_ptr<HarmonySlotComponent>, 6> slots;
    HarmonyEditorState& state;
    CorvalinAudioProcessor& processor;
    juce::ValueTree section;
    std::shared_ptr<GridColours> gridColours;
    int tonic = 0;

    bool midiInputOn = false;   // this editor switched the processor's MIDI input on
    juce::WeakReference<Dialog::Overlay> nestedOverlay;
    juce::WeakReference<Dialog::Overlay> discardQuestion;
    juce::Component::SafePointer<juce::Component> pendingQuestion;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HarmonyEditorDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyEditorDialog)
};
