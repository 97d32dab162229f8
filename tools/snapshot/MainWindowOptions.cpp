// Snapshot options for the main window's states: presets, playback, hover, dialogs and menus.

#include "SnapshotOptions.h"

#include "music/Constants.h"
#include "music/Identifiers.h"
#include "processor/PresetStorage.h"
#include "processor/ScopedPresetLoad.h"
#include "processor/SharedState.h"

namespace
{
// Loads the named factory preset through the processor's own state path. The preset name and the
// clean flag are set only after the ScopedPresetLoad scope closes, so they come after everything
// loadState and refreshFromState wrote.
juce::String loadPreset (SnapshotContext& c)
{
    auto tree = loadFactoryPreset (c.value);
    // An invalid tree means no factory preset has that name, and the message lists every name
    // getFactoryPresetNames gives.
    if (! tree.isValid())
        return "no factory preset named '" + c.value + "' (one of: " + getFactoryPresetNames().joinIntoString (", ") + ")";

    auto& processor = c.processor;
    {
        const ScopedPresetLoad load (processor, processor.getSharedState(), c.value);
        processor.loadState (tree, true, processor.isInstanceSyncEnabled());
        processor.engine.refreshFromState();
    }
    processor.getSharedState().setPreset (c.value);
    processor.getSharedState().setDirty (false);
    return {};
}

// Splits the value at its first '=': the key is trimmed, the value is stored as text and is not
// trimmed. For example, "tonic=3" stores the string "3" under tonic, and "clave=" stores an empty
// string under clave.
juce::String setSharedProperty (SnapshotContext& c)
{
    const auto key = c.value.upToFirstOccurrenceOf ("=", false, false).trim();
    // The containsChar test is needed because a value without '=' comes back whole from
    // upToFirstOccurrenceOf: "tonic" gives the non-empty key "tonic", and only this test refuses
    // it. "=3" gives an empty key.
    if (key.isEmpty() || ! c.value.containsChar ('='))
        return "--state needs <property>=<value>, e.g. clave= or tonic=3";
    c.processor.getSharedState().state.setProperty (key, c.value.fromFirstOccurrenceOf ("=", false, false), nullptr);
    return {};
}

juce::String play (SnapshotContext& c)
{
    return playBlocks (c.processor, c.value.getIntValue());
}

// On the open editor: the grid clears the hovered row when it is built.
juce::String setTemporaryRow (SnapshotContext& c)
{
    // With four chords the grid has four rows, so rows 0 to 3 are accepted.
    const auto rows = c.processor.getSharedState().getNumChords();
    const auto row = c.value.trim();
    if (rows <= 0)
        return "--hover-row needs a harmony: the grid has no rows";
    // The digit test refuses "-1" and "1.5". The isEmpty test is needed because containsOnly is
    // true for an empty string. With four rows, "4" fails the last test.
    if (! row.containsOnly ("0123456789") || row.isEmpty() || row.getIntValue() >= rows)
        return "--hover-row needs a row from 0 to " + juce::String (rows - 1) + " (the grid has " + juce::String (rows) + " rows)";
    // The hovered row goes into the processor's temporary state, not the shared state.
    c.processor.temporaryState.setProperty (IDs::hoveredRow, row.getIntValue(), nullptr);
    return {};
}

// Goes through every registered choice for this option in order and runs the first whose name
// equals the value. Otherwise the error lists the choices registered for this option only.
juce::String choose (const juce::String& optionName, SnapshotContext& c)
{
    juce::StringArray known;
    for (auto& choice : getSnapshotChoices())
    {
        if (choice.optionName != optionName)
            continue;
        if (choice.choice == c.value)
            return choice.arrange (c);
        known.add (choice.choice);
    }
    return optionName + " knows no '" + c.value + "' (one of: " + known.joinIntoString (", ") + ")";
}

juce::String hover (SnapshotContext& c)
{
    auto* target = findComponentByName (*c.main, c.value);
    if (target == nullptr)
        return "no visible component named '" + c.value + "'";
    movePointerOnto (*target);
    return {};
}

// Runs a MainComponent member on the main window and always reports success.
juce::String onMain (SnapshotContext& c, void (MainComponent::*action)())
{
    (c.main->*action)();
    return {};
}

// Chooses a length as the divisions list does, with everything that follows from it (the
// re-laid grid, the kept or re-chosen clave, or the clave list opened when nothing fits).
juce::String changeDivisions (SnapshotContext& c)
{
    // The selector's item ids are the list index plus one, since a ComboBox id of 0 means nothing
    // is selected: for example, the first name in divisionNames is id 1.
    const auto index = divisionNames.indexOf (c.value);
    if (index < 0)
        return "no divisions entry '" + c.value + "' (one of: " + divisionNames.joinIntoString (", ") + ")";

    giveKeyboardFocus (*c.editor); // an opened clave list stays open only in a focused window
    // With sendNotificationSync the selector's handlers run before this call returns. The 50 ms
    // dispatch loop then lets the work they posted run before the picture.
    c.main->divisionsSelector.setSelectedId (index + 1, juce::sendNotificationSync);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return {};
}

// A menu stays open only while a window of the process has the focus (see giveKeyboardFocus).
juce::String openMenu (SnapshotContext& c, void (MainComponent::*action)())
{
    // Refuses before calling the action, so no menu opens into a window without the focus.
    if (! giveKeyboardFocus (*c.editor))
        return "the editor window could not get the keyboard focus, so no menu would stay open";
    return onMain (c, action);
}

// Options that change only the processor fill the first of the two functions, while options that
// need the main window (hover, dialogs, menus, divisions, hover row) fill the second.
const RegisterSnapshotOption presetOption { { "--preset", "<factory name>", "load a factory preset first", loadPreset, nullptr } };
const RegisterSnapshotOption stateOption { { "--state", "<property>=<value>", "set a shared-state property (repeatable), e.g. clave=", setSharedProperty, nullptr } };
const RegisterSnapshotOption playOption { { "--play", "<blocks>", "prepare, start playback and process that many blocks of 512 samples", play, nullptr } };
const RegisterSnapshotOption hoverRowOption { { "--hover-row", "<row>", "show grid row <row> as hovered (0 is the top row)", nullptr, setTemporaryRow } };
const RegisterSnapshotOption melodyOption { { "--melody", {}, "melody output instead of the loop",
    [] (SnapshotContext& c) { c.processor.parameterState.state.setProperty (IDs::melodyOutput, true, nullptr); return juce::String(); }, nullptr } };
const RegisterSnapshotOption pitchSlidersOption { { "--pitch-sliders", {}, "show the division pitch sliders instead of the cells",
    [] (SnapshotContext& c) { c.processor.parameterState.state.setProperty (IDs::pitchSlidersVisibility, true, nullptr); return juce::String(); }, nullptr } };
const RegisterSnapshotOption hoverOption { { "--hover", "<component name>", "rest the pointer on a component, e.g. playStopButton", nullptr, hover } };
// Both --dialog and --menu dispatch through choose, so adding a dialog or menu only takes a
// RegisterSnapshotChoice with the same option name.
const RegisterSnapshotOption dialogOption { { "--dialog", "<name>", "open a dialog", nullptr, [] (SnapshotContext& c) { return choose ("--dialog", c); } } };
const RegisterSnapshotOption divisionsOption { { "--divisions", "<divisions>", "choose a length in the window, e.g. \"32\" (after any --state)", nullptr, changeDivisions } };
const RegisterSnapshotOption menuOption { { "--menu", "<name>", "open a menu", nullptr, [] (SnapshotContext& c) { return choose ("--menu", c); } } };

const RegisterSnapshotChoice aboutDialog { "--dialog", "about", [] (SnapshotContext& c) { return onMain (c, &MainComponent::showAboutDialog); } };
const RegisterSnapshotChoice saveDialog { "--dialog", "save", [] (SnapshotContext& c) { return onMain (c, &MainComponent::savePresetButtonClicked); } };
const RegisterSnapshotChoice deleteDialog { "--dialog", "delete", [] (SnapshotContext& c) { return onMain (c, &MainComponent::deletePresetButtonClicked); } };
const RegisterSnapshotChoice claveDialog { "--dialog", "custom-clave", [] (SnapshotContext& c) { return onMain (c, &MainComponent::showCustomClaveDialog); } };
const RegisterSnapshotChoice settingsDialog { "--dialog", "settings", [] (SnapshotContext& c) { return onMain (c, &MainComponent::showSettingsDialog); } };
// Menus go through openMenu, which first gives the editor the keyboard focus, whereas dialogs call
// onMain directly.
const RegisterSnapshotChoice tuningMenu { "--menu", "tuning", [] (SnapshotContext& c) { return openMenu (c, &MainComponent::showTuningPopupMenu); } };
const RegisterSnapshotChoice settingsMenu { "--menu", "settings", [] (SnapshotContext& c) { return openMenu (c, &MainComponent::showBurgerMenu); } };
} // namespace
