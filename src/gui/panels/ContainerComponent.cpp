#include "gui/panels/ContainerComponent.h"

#include "BinaryData.h"
#include "engine/EngineLockFigures.h"
#include "engine/ValueTreeChangeCallback.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "gui/panels/GenerateSwitch.h"
#include "gui/panels/IconDrawables.h"
#include "music/StyleIdentifiers.h"

#include <mutex>

namespace
{
const juce::String startPlaybackText { "Start *playback* of this instrument" };
const juce::String stopPlaybackText { "Stop *playback* of this instrument" };
const juce::String unmutedText { "Plugin *generates* MIDI notes. Click to mute" };
const juce::String mutedText { "Plugin is *muted*. Click to unmute" };
} // namespace

ContainerComponent::ContainerComponent (CorvalinAudioProcessor& p)
    : outputToggle (p.parameterState, "Loop", "Melody"),
      processor (p),
      corvalinControls (p),
      melodyControls (p),
      fonts (UIFonts::getInstance()),
      style (Style::getInstance()),
      mainStyle (style->tree.getChildWithName (IDs::MainComponent)),
      controlsStyle (style->tree.getChildWithName (IDs::Controls))
{
    addAndMakeVisible (corvalinControls);
    addAndMakeVisible (melodyControls);
    addAndMakeVisible (outputToggle);
    addAndMakeVisible (generateButton);

    const auto& parameters = processor.parameters;
    accompanimentRange = std::make_unique<KeyboardRangeComponent> (parameters.corvalinRangeBottom->getParameterID(),
                                                                   parameters.corvalinRangeTop->getParameterID(), processor);
    accompanimentRange->statusText = "Define the *range*. *Pitch Variance* defines how quickly you'll get there.";
    addAndMakeVisible (*accompanimentRange);
    melodyRange = std::make_unique<KeyboardRangeComponent> (parameters.melodyRangeBottom->getParameterID(),
                                                            parameters.melodyRangeTop->getParameterID(), processor);
    melodyRange->statusText = "Define the *range*. *Development* defines how quickly you'll get there.";
    addAndMakeVisible (*melodyRange);

    outputToggle.onChange = [this] (bool loopSelected) { outputClicked (loopSelected); };
    outputToggle.topStatusMessage = "Output a *loop* based on the selected harmony";
    outputToggle.bottomStatusMessage = "Output a *melody* based on the selected harmony";

    generateButton.setButtonText ("Generate");
    generateButton.setLookAndFeel (&controlPanelLookAndFeel);
    generateButton.getProperties().set ("buttonStyleToggle", true);
    generateButton.setToggleState (isGenerateOn (*parameters.generate), juce::dontSendNotification);
    generateButton.onClick = [this] { setGenerate (*processor.parameters.generate, generateButton.getToggleState()); };
    generateButton.setStateMessages ("*Freeze* - stop generating new notes, hold current pitches",
                                     "*Generate* - continuously generate new notes");

    playStopButton.setClickingTogglesState (false);
    playStopButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    playStopButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    playStopButton.setEnabled (false); // the main window enables it once the setting can play
    applyPlayButtonColour();
    addAndMakeVisible (playStopButton);
    playStopButton.setStatusMessage (startPlaybackText);
    playStopButton.onClick = [this] { playStopClicked(); };

    muteButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    muteButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    muteButton.setClickingTogglesState (true);
    muteButton.onStateChange = [this] { muteStateChanged(); }; // without icons, only the text follows
    updateMuteButtonColours();
    addAndMakeVisible (muteButton);
    // Says what a click will do, in both states.
    muteButton.setStatusMessageProvider ([this] { return muteButton.getToggleState() ? mutedText : unmutedText; });

    if (parameters.instanceMute != nullptr)
        muteAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            processor.parameterState, parameters.instanceMute->getParameterID(), muteButton);

    setupSharedStateCallback();
    processor.addSyncStateListener (this);
    // The first picture shows only the chosen output's panel (the refresh comes a turn later).
    showOutputPanels();
}

ContainerComponent::~ContainerComponent()
{
    cancelPendingUpdate();
    generateButton.setLookAndFeel (nullptr);
    processor.removeSyncStateListener (this);
}

void ContainerComponent::setupSharedStateCallback()
{
    // Loads and other writers change the trees too: the callbacks only ask for a refresh, which
    // reads the state as it is then. Neither ever writes a parameter.
    sharedStateCallback = std::make_unique<ValueTreeChangeCallback> (processor.getSharedState().state,
                                                                     [this] { triggerAsyncUpdate(); }, true);
    parameterStateCallback = std::make_unique<ValueTreeChangeCallback> (processor.parameterState.state,
                                                                        [this] { triggerAsyncUpdate(); }, true);
}

void ContainerComponent::instanceSyncStateChanged()
{
    setupSharedStateCallback();
    accompanimentRange->instanceSyncStateChanged();
    melodyRange->instanceSyncStateChanged();
}

bool ContainerComponent::showOutputPanels()
{
    const auto melody = (bool) processor.parameterState.state.getProperty (IDs::melodyOutput, false);

    // Each panel that shows or hides repaints its own area; the panel's own fill follows no state.
    corvalinControls.setVisible (! melody);
    accompanimentRange->setVisible (! melody);
    melodyControls.setVisible (melody);
    melodyRange->setVisible (melody);
    if (outputToggle.isTopSelected() == melody)
    {
        outputToggle.setTopSelected (! melody);
        notifyStatusMessageChanged (outputToggle);
    }
    return melody;
}

void ContainerComponent::handleAsyncUpdate()
{
    // Every parameter write (the engine's pitch values at each playhead step among them) lands
    // here: nothing is repainted that did not change.
    const auto melody = showOutputPanels();

    generateButton.setToggleState (isGenerateOn (*processor.parameters.generate), juce::dontSendNotification);
    if (melody)
        melodyControls.phraseLengthSlider.updateText();
}

void ContainerComponent::outputClicked (bool loopSelected)
{
    auto& tree = processor.parameterState.state;
    const auto melody = ! loopSelected;
    const auto changed = (bool) tree.getProperty (IDs::melodyOutput, false) != melody;
    tree.setProperty (IDs::melodyOutput, melody, nullptr);
    notifyStatusMessageChanged (outputToggle); // the toggle shows the clicked side already

    // Only the user's own switch unfreezes; a loaded frozen melody stays frozen.
    if (changed)
        switchGenerateOn (*processor.parameters.generate);
}

void ContainerComponent::playStopClicked()
{
    auto& engine = processor.engine;

    // The click does what the pill shows. The main window keeps the pill on the engine's state;
    // should the engine have changed just before the pill caught up, the user still gets what
    // the pill offered: the stop pill never starts, the play pill never stops.
    const bool start = ! playStopButton.getToggleState();
    playStopButton.setToggleState (start, juce::dontSendNotification);
    playStopButton.setStatusMessage (start ? stopPlaybackText : startPlaybackText);

    {
        const MessageThreadEngineLock lock (engine.engineMutex);
        if (! start)
        {
            engine.stopPlayback();
        }
        else if (! engine.playing.load())
        {
            // While the host plays under DAW sync the host's transport stays in charge.
            engine.manualStart = ! (engine.isDawSyncEnabled() && engine.hostPlaying.load());
            engine.startPlayback();
        }
    }

    notifyStatusMessageChanged (playStopButton);
}

void ContainerComponent::applyPlayButtonColour()
{
    const auto colour = Style::getStateColour (processor.parameterState, IDs::playButtonColour.toString());
    auto play = makeRecolouredIcon (BinaryData::playButton_svg, BinaryData::playButton_svgSize, juce::Colours::black, colour);
    auto stop = makeRecolouredIcon (BinaryData::stopButton_svg, BinaryData::stopButton_svgSize, juce::Colours::black, colour);
    if (play == nullptr || stop == nullptr)
        return;

    playImage = std::move (play);
    stopImage = std::move (stop);
    playStopButton.setImages (playImage.get(), nullptr, nullptr, nullptr, stopImage.get());
    playStopButton.repaint();
}

void ContainerComponent::updateMuteButtonColours()
{
    const auto colour = Style::getStateColour (processor.parameterState, IDs::playButtonColour.toString());
    const auto hoverColour = darkenedBy (colour, (float) mainStyle.getProperty (IDs::iconHoverDarkenAmount));

    const auto speaker = [] (bool on, juce::Colour c)
    {
        return on ? makeRecolouredIcon (BinaryData::speakerOn_svg, BinaryData::speakerOn_svgSize, juce::Colours::white, c)
                  : makeRecolouredIcon (BinaryData::speakerOff_svg, BinaryData::speakerOff_svgSize, juce::Colours::white, c);
    };
    auto on = speaker (true, colour), off = speaker (false, colour);
    auto onHover = speaker (true, hoverColour), offHover = speaker (false, hoverColour);
    if (on == nullptr || off == nullptr || onHover == nullptr || offHover == nullptr)
        return;

    speakerOnImage = std::move (on);
    speakerOffImage = std::move (off);
    speakerOnHoverImage = std::move (onHover);
    speakerOffHoverImage = std::move (offHover);

    // Muted shows the outline speaker; hovering darkens only a button that can be used.
    muteButton.onStateChange = [this]
    {
        const auto state = muteButton.getState();
        const auto hovered = (state == juce::Button::buttonOver || state == juce::Button::buttonDown)
                          && muteButton.isEnabled() && muteButton.isShowing();
        muteButton.setImages (hovered ? speakerOnHoverImage.get() : speakerOnImage.get(), nullptr, nullptr, nullptr,
                              hovered ? speakerOffHoverImage.get() : speakerOffImage.get());
        muteStateChanged();
    };
    muteButton.setImages (speakerOnImage.get(), nullptr, nullptr, nullptr, speakerOffImage.get());
    muteButton.repaint();
}

void ContainerComponent::muteStateChanged()
{
    // A click or the host toggled it: its status text now tells the other state.
    notifyStatusMessageChanged (muteButton);
}

void ContainerComponent::paint (juce::Graphics& g)
{
    // The style's panel colour is clear: filling it would blend every pixel of the panel for
    // nothing (a tenth of a full repaint at scale 2).
    const auto colour = juce::Colour::fromString (mainStyle.getProperty (IDs::controlsBackgroundColour).toString().removeCharacters ("#"));
    if (colour.isTransparent())
        return;
    const auto corner = (float) mainStyle.getProperty (IDs::controlsPanelCornerSize);
    g.setColour (colour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
}

void ContainerComponent::resized()
{
    const auto main = [this] (const juce::Identifier& key) { return juce::jmax (0, (int) mainStyle.getProperty (key)); };
    const auto controls = [this] (const juce::Identifier& key) { return juce::jmax (0, (int) controlsStyle.getProperty (key)); };
    const auto w = getWidth(), h = getHeight();

    const auto tabHeight = juce::jmin (h, main (IDs::tabSectionHeight));
    const auto topMargin = controls (IDs::controlsTopMargin);
    const auto leftMargin = controls (IDs::controlsLeftMargin);

    outputToggle.setBounds (leftMargin, topMargin, main (IDs::outputToggleWidth), main (IDs::outputToggleHeight));

    const auto leftWidth = juce::jmin (w, leftMargin + main (IDs::outputToggleWidth));
    const auto rightWidth = juce::jmin (w - leftWidth, controls (IDs::freezeButtonWidth));

    juce::Rectangle<int> column (w - rightWidth, 0, rightWidth, tabHeight);
    column.removeFromTop (topMargin);
    generateButton.setBounds (column.removeFromTop (main (IDs::tabButtonHeight)));
    column.removeFromTop (controls (IDs::playButtonSpacing));
    playStopButton.setBounds (column.removeFromTop (controls (IDs::playButtonHeight)));
    column.removeFromTop (controls (IDs::muteButtonSpacing));
    const auto side = juce::jmax (0, controls (IDs::playButtonHeight) - 2);
    const auto muteWidth = juce::jmin (rightWidth, side);
    muteButton.setBounds (w - muteWidth, column.getY(), muteWidth, juce::jmin (side, column.getHeight()));

    const juce::Rectangle<int> panelArea (leftWidth, 0, w - leftWidth - rightWidth, tabHeight);
    corvalinControls.setBounds (panelArea);
    melodyControls.setBounds (panelArea);

    const auto keyboardHeight = juce::jmin (h - tabHeight, main (IDs::keyboardAreaHeight));
    accompanimentRange->setBounds (0, h - keyboardHeight, w, keyboardHeight);
    melodyRange->setBounds (0, h - keyboardHeight, w, keyboardHeight);
}
