#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/StatusMessageWrapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CorvalinAudioProcessor;

// The bottom panel (placeholder until the control panels land): only the play button, which
// the main window enables while the state is complete and the host does not drive playback.
class ContainerComponent : public juce::Component
{
public:
    explicit ContainerComponent (CorvalinAudioProcessor& processor);
    ~ContainerComponent() override;

    void resized() override;

    ControlPanelLookAndFeel& getControlPanelLookAndFeel() noexcept { return controlPanelLookAndFeel; }

    StatusMessageWrapper<juce::DrawableButton> playStopButton { "playStopButton", juce::DrawableButton::ImageFitted };

private:
    CorvalinAudioProcessor& processor;
    ControlPanelLookAndFeel controlPanelLookAndFeel;
    std::unique_ptr<juce::Drawable> playImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContainerComponent)
};
