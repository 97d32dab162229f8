#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/RoundedToggle.h"
#include "gui/framework/StatusMessageWrapper.h"
#include "gui/panels/CorvalinControls.h"
#include "gui/panels/KeyboardRangeComponent.h"
#include "gui/panels/MelodyControls.h"
#include "processor/CorvalinAudioProcessor.h"

#include <memory>

class Style;
class UIFonts;
class ValueTreeChangeCallback;

// The lower part of the main window: the loop/melody output switch, Generate/Freeze, the
// instance's own play button and mute, and the control panel and keyboard range of the chosen
// output. Tree changes are coalesced into one refresh on a later message-loop turn. Message
// thread only.
class ContainerComponent : public juce::Component,
                           public CorvalinAudioProcessor::SyncStateListener,
                           private juce::AsyncUpdater
{
public:
    explicit ContainerComponent (CorvalinAudioProcessor& processor);
    ~ContainerComponent() override;

    // (Re)installs the listeners on the shared state in use and on the parameter tree.
    void setupSharedStateCallback();
    void instanceSyncStateChanged() override;

    // The look-and-feel whose pop-up menus the editor places in its window: the melody panel's,
    // since the phrase mode's is the only menu the panels open.
    ControlPanelLookAndFeel& getControlPanelLookAndFeel() noexcept { return melodyControls.lookAndFeel; }

    void paint (juce::Graphics&) override;
    void resized() override;

    RoundedToggle outputToggle;
    StatusToggleButtonWithState generateButton;
    StatusMessageWrapper<juce::DrawableButton> playStopButton { "playStopButton", juce::DrawableButton::ImageFitted };
    StatusMessageWrapper<juce::DrawableButton> muteButton { "muteButton", juce::DrawableButton::ImageFitted };

private:
    void handleAsyncUpdate() override;
    // Shows the panel and keyboard range of the chosen output, hides the other's; true for melody.
    bool showOutputPanels();
    void outputClicked (bool loopSelected);
    void playStopClicked();
    void applyPlayButtonColour();
    void updateMuteButtonColours();
    void muteStateChanged();

    CorvalinAudioProcessor& processor;
    ControlPanelLookAndFeel controlPanelLookAndFeel;

public:
    CorvalinControls corvalinControls;
    MelodyControls melodyControls;
    std::unique_ptr<KeyboardRangeComponent> accompanimentRange, melodyRange;

private:
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<Style> style;
    juce::ValueTree mainStyle, controlsStyle;
    std::unique_ptr<ValueTreeChangeCallback> sharedStateCallback, parameterStateCallback;
    std::unique_ptr<juce::Drawable> playImage, stopImage;
    // Speaker icons in the plain and the hovered colour, built once per look.
    std::unique_ptr<juce::Drawable> speakerOnImage, speakerOffImage, speakerOnHoverImage, speakerOffHoverImage;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContainerComponent)
};
