#include "MainComponent.h"

#include "BinaryData.h"
#include "DirtyStateListener.h"
#include "engine/ValueTreeChangeCallback.h"
#include "gui/framework/GridColours.h"
#include "gui/framework/SettingsDialog.h"
#include "gui/framework/Style.h"
#include "gui/framework/TreePropertyWatch.h"
#include "gui/framework/UIFonts.h"
#include "music/StyleIdentifiers.h"
#include "processor/SharedState.h"
#include "processor/TransportMirror.h"

namespace
{
std::unique_ptr<juce::Drawable> makeDrawable (const void* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t) size);
}

// x mod n in 0 .. n-1, also for a negative x (a repaired displacement may be negative).
int positiveModulo (int x, int n)
{
    return n > 0 ? ((x % n) + n) % n : 0;
}

const juce::Identifier brightShade { "bright" };
} // namespace

MainComponent::MainComponent (CorvalinAudioProcessor& p)
    : processor (p),
      scaleLabel ("Scale", {}, p.parameterState),
      containerComponent (p),
      gridContainer (p),
      fonts (UIFonts::getInstance()),
      style (Style::getInstance()),
      mainStyle (style->tree.getChildWithName (IDs::MainComponent)),
      lookAndFeelStyle (style->tree.getChildWithName (IDs::LookAndFeel))
{
    textInputSliderLookAndFeel.cornerSize = (float) (double) lookAndFeelStyle.getProperty (IDs::cornerSize);
    textInputSliderLookAndFeel.outlineThickness = (float) (double) lookAndFeelStyle.getProperty (IDs::outlineThickness);

    const auto highlight = Style::getStateColour (processor.parameterState, "highlightedBackgroundColour");
    const auto version = juce::String (JucePlugin_VersionString);

    // Logo: its dark parts take the scheme's highlight colour.
    if (auto logo = makeDrawable (BinaryData::productLogo_svg, BinaryData::productLogo_svgSize))
    {
        logo->replaceColour (juce::Colour (0xff262626), highlight);
        logoButton.setImages (logo.get());
    }
    logoButton.setTitle ("Corvalin Logo");
    logoButton.setDescription ("Version " + version);
    logoButton.setHelpText ("Click to see the credits and helpful links");
    logoButton.setStatusMessage ("Version *" + version + "*");
    logoButton.onClick = [this] { showAboutDialog(); };
    logoButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    logoButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    logoButton.setAlpha (1.0f);
    logoButton.onStateChange = [this]
    {
        const auto state = logoButton.getState();
        logoButton.setAlpha (state == juce::Button::buttonOver || state == juce::Button::buttonDown ? 0.9f : 1.0f);
    };
    addAndMakeVisible (logoButton);

    // Burger button: the over image is the highlight colour darkened.
    {
        const auto darken = (float) (double) mainStyle.getProperty (IDs::iconHoverDarkenAmount);
        auto normal = makeDrawable (BinaryData::burgerIcon_svg, BinaryData::burgerIcon_svgSize);
        auto over = makeDrawable (BinaryData::burgerIcon_svg, BinaryData::burgerIcon_svgSize);
        if (normal != nullptr && over != nullptr)
        {
            normal->replaceColour (juce::Colours::white, highlight);
            over->replaceColour (juce::Colours::white, highlight.darker (darken));
            settingsButton.setImages (normal.get(), over.get());
        }
    }
    settingsButton.setColour (juce::TextButton::buttonColourId, style->getColour (IDs::comboBoxBackgroundColour));
    settingsButton.setTitle ("Settings Menu");
    settingsButton.setDescription ("Access settings, help, and colour themes");
    settingsButton.setHelpText ("Click to open settings menu");
    settingsButton.setStatusMessage ("Click for *settings*, credits and helpful links");
    settingsButton.onClick = [this] { showBurgerMenu(); };

    createUIComponents();
    setupUIEventListeners();

    scaleRadialGraph = std::make_unique<ScaleRadialGraph> (processor);

    addAndMakeVisible (*scaleRadialGraph);
    addAndMakeVisible (presetSelector);
    addAndMakeVisible (savePresetButton);
    addAndMakeVisible (deletePresetButton);
    addAndMakeVisible (settingsButton);

    updateBpmControl();
    addMouseListener (this, true);
    // Known before the first refresh runs, which would otherwise take the scheme for a change
    // and rebuild the window again, without end.
    lastColourScheme = processor.parameterState.getColourScheme();
    setupSharedStateCallback();

    syncOffLabel.setFont (fonts->regular13Font);
    syncOffLabel.setColour (juce::Label::textColourId,
                            Style::getStateColour (processor.parameterState, "textColour").withAlpha ((juce::uint8) 0xB2));
    syncOffLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (syncOffLabel);
    syncOffLabel.setVisible (! processor.isInstanceSyncEnabled());

    processor.addSyncStateListener (this);
    setLookAndFeel (&customLookAndFeel);

    // The window itself takes the keyboard when it is activated or clicked on an empty spot, so
    // no control (the logo first of all) is focused unless the user chose it: Return acts on
    // nothing until then.
    setWantsKeyboardFocus (true);

    // The container's own set-up puts the grid in its first mode too; the window does it once
    // more so a grid that skipped it still starts choosing chords.
    gridContainer.grid.setEditMode (0);

    transportWatch = std::make_unique<TreePropertyWatch> (
        processor.temporaryState,
        std::vector<juce::Identifier> { TransportIDs::playing, TransportIDs::hostPlaying, TransportIDs::currentDivision },
        [this] { followTransport(); });
    followTransport();
}

MainComponent::~MainComponent()
{
    stopHearingStatusChanges();
    // The focus handlers read members that go before the children do: no child may hold the
    // focus while the children are destroyed.
    giveAwayKeyboardFocus();
    processor.removeSyncStateListener (this);
    bpmSlider.setLookAndFeel (nullptr);
    containerComponent.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    transportWatch.reset();
    removeMouseListener (this);
    containerComponent.playStopButton.removeMouseListener (this);
    dirtyStateListener.reset();
    dismissOpenMenus();

    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);

    // The overlay shown, and one still waiting for its posted deletion, go with the window.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<Dialog::Overlay*> (getChildComponent (i)))
            delete overlay;
}

void MainComponent::dismissOpenMenus()
{
    // A menu left open would call back into a window that no longer exists. This window's menus
    // are shown inside it; JUCE can only close all menus of the process at once, so each of ours
    // is closed the way a user closes it, with Escape (a sub-menu's Escape closes its whole menu).
    auto& modal = *juce::ModalComponentManager::getInstance();
    juce::Array<juce::Component::SafePointer<juce::Component>> ours;

    for (int i = modal.getNumModalComponents(); --i >= 0;)
        if (auto* component = modal.getModalComponent (i); component != nullptr && isParentOf (component))
            ours.add (component);

    for (auto& menu : ours)
        if (auto* component = menu.getComponent(); component != nullptr && component->isCurrentlyModal (false))
            component->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

void MainComponent::focusGained (FocusChangeType)
{
    keepKeyboardInOverlay();
}

void MainComponent::focusOfChildComponentChanged (FocusChangeType)
{
    keepKeyboardInOverlay();
}

void MainComponent::keepKeyboardInOverlay()
{
    auto* overlay = currentOverlay.get();
    auto* focused = getCurrentlyFocusedComponent();

    if (overlay == nullptr || overlay->isClosing() || ! overlay->isVisible() || focused == nullptr)
        return;

    // Activating the window, or restoring the focus it had, may land behind the dialog.
    if (focused == this || (isParentOf (focused) && focused != overlay && ! overlay->isParentOf (focused)))
        overlay->takeKeyboardFocusIntoDialog();
}

void MainComponent::instanceSyncStateChanged()
{
    syncOffLabel.setVisible (! processor.isInstanceSyncEnabled());
    setupSharedStateCallback();
}

void MainComponent::setupSharedStateCallback()
{
    auto& shared = processor.getSharedState();
    auto& parameterTree = processor.parameterState.state;

    // Each successor exists before its predecessor goes, so exactly one of each kind remains.
    auto dirty = std::make_unique<DirtyStateListener> (processor, shared);
    dirtyStateListener = std::move (dirty);

    auto sharedCallback = std::make_unique<ValueTreeChangeCallback> (shared.state, [this] { refreshFromSharedState(); }, true);
    sharedStateCallback = std::move (sharedCallback);

    auto parameterCallback = std::make_unique<ValueTreeChangeCallback> (parameterTree, [this] { refreshFromParameterState(); }, true);
    parameterStateCallback = std::move (parameterCallback);
}

void MainComponent::setupUIEventListeners()
{
    bpmSlider.onValueChange = [this] { tempoChanged(); };
    tonicSelector.onChange = [this] { tonicChanged(); };
    harmonySelector.onChange = [this] { harmonyChanged(); };
    divisionsSelector.onChange = [this] { divisionsChanged(); };
    if (swingSelector != nullptr)
        swingSelector->onChange = [this] { swingChanged(); };
    shakerButton.onClick = [this] { shakerClicked(); };
    dawSyncButton.onClick = [this] { dawSyncClicked(); };
    tempoMultiplierSelector.onChange = [this] { tempoMultiplierChanged(); };
    presetSelector.comboBox.onChange = [this] { presetChosen(); };
    savePresetButton.onClick = [this] { savePresetButtonClicked(); };
    deletePresetButton.onClick = [this] { deletePresetButtonClicked(); };

    containerComponent.playStopButton.addMouseListener (this, false);
    gridContainer.onStatusMessage = [this] (bool show, const juce::String& text) { setStatusFromGrid (show, text); };
}

void MainComponent::followTransport()
{
    auto& engine = processor.engine;

    if (const int division = engine.currentDivision.load(); division != lastPlayedDivision)
    {
        lastPlayedDivision = division;
        gridContainer.followPlayhead (division, engine.playing.load());

        if (scaleRadialGraph != nullptr)
        {
            // Absent means no row is hovered: the sounding chord shows from the first beat.
            const int hoveredRow = processor.temporaryState.getProperty (IDs::hoveredRow, -1);
            if (hoveredRow < 0)
            {
                if (division >= 0 && engine.playing.load())
                    highlightSoundingChord (division);
                else
                    scaleRadialGraph->clearHighlightedNotes();
            }
        }
    }

    // The pill follows the engine too: playback the host started, or that runs on after DAW sync
    // was switched off, shows as playing.
    const bool hostPlaying = engine.hostPlaying.load();
    if (hostPlaying != lastHostPlaying || engine.playing.load() != containerComponent.playStopButton.getToggleState())
        applyPlayButtonEnablement (hostPlaying);

    refreshHoveredStatus();
}

void MainComponent::highlightSoundingChord (int division)
{
    auto& shared = processor.getSharedState();
    const auto cells = shared.getCellStates();
    const auto chords = shared.getChordSequence();
    const int numDivisions = shared.getNumDivisions();
    auto colours = GridColours::getInstance();
    const int numColours = colours->tree.getNumChildren();
    std::map<int, juce::Colour> sounding;

    if (division < numDivisions)
    {
        const int column = positiveModulo (division + shared.getRhythmicDisplacement(), numDivisions);
        for (int row = 0; row < (int) cells.size(); ++row)
        {
            if (column >= (int) cells[(size_t) row].size() || ! cells[(size_t) row][(size_t) column])
                continue;

            if (division < (int) chords.size() && numColours > 0)
            {
                const auto colour = colours->getColour (row % numColours, brightShade);
                for (const int pitchClass : chords[(size_t) division])
                    sounding[positiveModulo (pitchClass, 12)] = colour;
            }
            break;
        }
    }

    scaleRadialGraph->setHighlightColours (std::move (sounding));
}

void MainComponent::showSettingsDialog()
{
    auto dialog = std::make_unique<SettingsDialog> (processor);
    dialog->setTopLeftPosition ((getWidth() - dialog->getWidth()) / 2, (getHeight() - dialog->getHeight()) / 2);
    showOverlay (std::make_unique<Dialog::Overlay> (std::move (dialog), true));
    aboutDialogOpen = true;
}

void MainComponent::showOverlay (std::unique_ptr<Dialog::Overlay> newOverlay)
{
    // The old overlay may be the caller (a button inside it): hide it now and let it go on a
    // later turn of the message loop. None of its handlers runs.
    // The successor gives the keyboard back to where the replaced one found it.
    juce::Component::SafePointer<juce::Component> focusToRestore;

    if (auto* previous = currentOverlay.get())
    {
        aboutDialogOpen = false;
        currentOverlay = nullptr;
        focusToRestore = previous->getFocusToRestore();
        previous->setFocusToRestore (nullptr);
        previous->closeAsynchronously();
    }

    if (newOverlay == nullptr)
        return;

    // Taken before the overlay is added, so the picture never shows the dimming or the dialog.
    newOverlay->backgroundSnapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);

    // However the overlay closes (a button, Return, Escape, a click outside, a replacement),
    // the about flag is cleared with it.
    // A replaced overlay closes later, when the flag already belongs to its successor.
    auto* raw = newOverlay.get();
    auto callerOnClose = std::move (newOverlay->onClose);
    newOverlay->onClose = [weakThis = juce::WeakReference<MainComponent> (this), raw, callerOnClose]
    {
        if (callerOnClose)
            callerOnClose();
        if (auto* self = weakThis.get(); self != nullptr && self->currentOverlay.get() == raw)
            self->aboutDialogOpen = false;
    };

    if (focusToRestore != nullptr)
        newOverlay->setFocusToRestore (focusToRestore);

    currentOverlay = newOverlay.get();
    addChildComponent (newOverlay.release(), -1);
    currentOverlay->setVisible (true);
    resized();
}
