#pragma once

#include "PendingSelectorPicks.h"
#include "PresetSelectorWithNav.h"
#include "gui/framework/AccessibleMusicComboBox.h"
#include "gui/framework/AttributedLabel.h"
#include "gui/framework/CachedPicture.h"
#include "gui/framework/CustomLookAndFeel.h"
#include "gui/framework/CustomMenuButton.h"
#include "gui/framework/DialogOverlay.h"
#include "gui/framework/HelpComponent.h"
#include "gui/framework/OutlineLabel.h"
#include "gui/framework/SettingsMenuLookAndFeel.h"
#include "gui/framework/ShortLongTextComboBox.h"
#include "gui/framework/StatusMessageDisplay.h"
#include "gui/framework/StatusMessageWrapper.h"
#include "gui/framework/TextInputSliderLookAndFeel.h"
#include "gui/grid/GridContainerComponent.h"
#include "gui/panels/ContainerComponent.h"
#include "gui/panels/ScaleRadialGraph.h"
#include "gui/panels/harmony/HarmonyEditorState.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/HarmonyPresetLibrary.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DirtyStateListener;
class ControlPanelLookAndFeel;
class Style;
class UIFonts;
class TreePropertyWatch;
class ValueTreeChangeCallback;

// The editor's window at 800 x 640 (the editor scales it): the top bar with logo, preset
// selector, save, delete and settings buttons; the tonic, harmony, tuning, tempo, multiplier,
// sync, length, clave and swing selectors; the grid; the bottom panel; the scale graph; the
// status bar; and the dialogs shown over it. It owns no musical state: it reads the active
// shared state and the parameter tree and writes through their setters.
//
// Message thread only. It follows the engine's transport through the mirror the processor's
// timer keeps in "TemporaryState", so it runs no timer of its own.
class MainComponent : public juce::Component,
                      public CorvalinAudioProcessor::SyncStateListener,
                      public StatusMessageDisplay
{
public:
    explicit MainComponent (CorvalinAudioProcessor& processor);
    ~MainComponent() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void focusGained (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    // Moves the playhead, the sounding chord and the play button to the engine's transport.
    void followTransport();
    // Enables the play button unless the host drives playback or a choice is missing, shows on
    // its pill whether the engine plays, and sets its status text; returns the enablement.
    bool applyPlayButtonEnablement (bool hostPlaying);
    void instanceSyncStateChanged() override;

    // (Re)attaches the dirty tracking and both refreshes to the active shared state.
    void setupSharedStateCallback();

    // Top-bar controls.
    void createUIComponents();
    void updateBpmControl();

    // Status bar: the text of the widget under the pointer (words between asterisks emphasised).
    void updateStatusBar (juce::Component* source);
    static juce::AttributedString buildStatusText (const juce::String& text);
    void statusMessageMayHaveChanged() override;

    // Reactions to the state.
    void refreshFromSharedState();
    void refreshFromParameterState();
    void updateTuningButtonText();
    void rebuildHarmonySelector();
    void selectHarmonyItem (const juce::String& harmonicTypeId);
    void refreshClaveAndSwingSelectors (const juce::String& divisions);
    void createClaveSelector (const juce::String& divisions);
    void createSwingSelector (const juce::String& divisions);
    void showSwingAndMakeItFit();

    // Dialogs and menus. showOverlay keeps at most one overlay; an earlier one is closed
    // without running its handlers.
    void showOverlay (std::unique_ptr<Dialog::Overlay> overlay);
    void showSettingsDialog();
    void showAboutDialog();
    void showBurgerMenu();
    void showTuningPopupMenu();
    void showHarmonyEditor();
    // A harmony preset was saved (writtenId) or deleted, here or in another window.
    void harmonyPresetsChanged (const juce::String& writtenId);
    void showCustomClaveDialog();
    void savePresetButtonClicked();
    void deletePresetButtonClicked();

    // The preset arrows: step through the list, never wrapping.
    void selectPreviousPreset();
    void selectNextPreset();

    Dialog::Overlay* getOverlay() const noexcept { return currentOverlay.get(); }
    CustomLookAndFeel& getMainLookAndFeel() noexcept { return customLookAndFeel; }
    ShortLongTextComboBox::ShortLongTextLookAndFeel& getDivisionsLookAndFeel() noexcept { return divisionsSelector.getShortLongLookAndFeel(); }
    ControlPanelLookAndFeel& getControlPanelLookAndFeel() noexcept { return containerComponent.getControlPanelLookAndFeel(); }
    const AttributedLabel& getStatusLine() const noexcept { return statusLabel; }

    // Set by the editor; called on a later message-loop turn when the colour scheme changed.
    std::function<void()> onColourSchemeChanged;
    // The about (settings) dialog is open; the editor reopens it after a rebuild.
    bool aboutDialogOpen = false;
    // Division count for which the clave and swing lists were last built.
    int lastDivisionCount = 0;
    // Divisions text they were built for: "12 (4x3)" and "12 (3x4)" share the count, not the beats.
    juce::String lastClaveAndSwingDivisions;
    // How the settings menu's help links open; tests replace it so no browser starts.
    HelpComponent::LinkActions linkActions = HelpComponent::LinkActions::system();

private:
    void setupUIEventListeners();

    // The selector reactions: each writes the control's new value into the active shared state.
    void tempoChanged();
    void tonicChanged();
    void harmonyChanged();
    void divisionsChanged();
    void swingChanged();
    void claveChanged();
    void shakerClicked();
    void dawSyncClicked();
    void tempoMultiplierChanged();
    void presetChosen();

    void setStatusFromGrid (bool show, const juce::String& text);
    void showStatusText (const juce::String& text);
    void hideStatusText();
    // The hovered widget's text may follow the state (the play button's, the tempo's): re-read it.
    void refreshHoveredStatus();
    void showRequiredSelectionHint();
    void hideRequiredSelectionHint();
    juce::String makeRequiredSelectionHint() const;
    void highlightSoundingChord (int division);
    bool isPlayButton (const juce::Component* component) const noexcept;
    juce::StringArray getMissingSelections() const;
    // Closes the menus shown in this window; another editor's stay open.
    void dismissOpenMenus();
    // While a dialog is shown, the keyboard belongs to it, never to a control behind it.
    void keepKeyboardInOverlay();

    bool rebuildingClaveAndSwing = false; // the rebuild writes the state, whose refresh asks again
    PendingSelectorPicks pendingPicks;    // selectors whose pick has not reached its handler yet
    // The cells and displacement the state refresh last gave the grid.
    std::optional<std::pair<CellGrid, int>> patternHandedOver;

    CorvalinAudioProcessor& processor;
    CustomLookAndFeel customLookAndFeel;
    SettingsMenuLookAndFeel settingsMenuLookAndFeel;
    TextInputSliderLookAndFeel textInputSliderLookAndFeel;

public:
    // The children; other parts of the editor (and tests) reach them by name.
    StatusMessageWrapper<juce::DrawableButton> logoButton { "Logo", juce::DrawableButton::ImageStretched };
    StatusMessageWrapper<juce::DrawableButton> settingsButton { "Settings", juce::DrawableButton::ImageOnButtonBackground };
    juce::Label bpmLabel { "BPM", "BPM" };
    juce::Label bpmMultipleLabel { "BPM Multiple", "Multiple" };
    juce::Label syncLabel { "Sync", "Sync" };
    juce::Label tonicLabel { "Tonic", "Tonic" };
    juce::Label tuningLabel { "Tuning", "Tuning" };
    juce::Label harmonyLabel { "Harmony", "Harmony" };
    juce::Label divisionsLabel { "Divisions", "Length" };
    juce::Label swingLabel { "Swing", "Swing" };
    juce::Label claveLabel { "Clave", "Clave" };
    OutlineLabel scaleLabel;
    AttributedLabel statusLabel;
    StatusMessageWrapper<juce::TextButton> savePresetButton { juce::String (juce::CharPointer_UTF8 ("save \xe2\x86\x92")) };
    StatusMessageWrapper<juce::TextButton> deletePresetButton { juce::String (juce::CharPointer_UTF8 ("delete \xe2\x86\x92")) };
    StatusMessageWrapper<juce::Slider> bpmSlider;
    std::unique_ptr<StatusMessageWrapper<juce::ComboBox>> swingSelector;
    corvalin::AccessibleMusicComboBox tonicSelector;
    CustomMenuButton tuningButton;
    StatusMessageWrapper<juce::ComboBox> harmonySelector;
    StatusMessageWrapper<DivisionComboBox> divisionsSelector;
    std::unique_ptr<StatusMessageWrapper<juce::ComboBox>> claveSelector;
    PresetSelectorWithNav presetSelector;
    juce::ToggleButton shakerButton;
    StatusToggleButtonWithState dawSyncButton; // named "Sync", no text: its caption is syncLabel
    StatusMessageWrapper<juce::ComboBox> tempoMultiplierSelector;
    juce::Label syncOffLabel { "SyncOff", "Instance sync off" };
    ContainerComponent containerComponent;
    GridContainerComponent gridContainer;
    std::unique_ptr<ScaleRadialGraph> scaleRadialGraph;

private:
    juce::WeakReference<Dialog::Overlay> currentOverlay;
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<Style> style;
    juce::ValueTree mainStyle;
    juce::ValueTree lookAndFeelStyle;
    CachedPicture background; // the window's gradient: filled once per size, scale and colours
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback;
    std::unique_ptr<ValueTreeChangeCallback> parameterStateCallback;
    std::unique_ptr<DirtyStateListener> dirtyStateListener;
    std::unique_ptr<TreePropertyWatch> transportWatch;

public:
    // True while the pointer rests on the disabled play button: paint outlines what is missing.
    bool requiredSelectionHintShown = false;
    juce::String lastColourScheme;
    HarmonyEditorState harmonyEditorState;

private:
    int lastPlayedDivision = -1;
    bool lastHostPlaying = false;
    juce::Component::SafePointer<juce::Component> hoveredSource;
    juce::String statusText;
    std::unique_ptr<HarmonyPresetWatch> harmonyPresetWatch;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
