#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/StatusMessageWrapper.h"
#include "gui/panels/AccessibleLabeledSlider.h"
#include "gui/panels/RotarySlider.h"
#include "gui/panels/TwoValueSliderAccessibility.h"
#include "gui/panels/TwoValueSliderAttachment.h"

#include <memory>

class CorvalinAudioProcessor;
class Style;
class UIFonts;

// The accompaniment loop's controls: density, pitch variance and rhythmic tension knobs and
// the velocity range. Every control is bound to its parameter; the panel holds no musical
// state. Message thread only.
class CorvalinControls : public juce::Component
{
public:
    explicit CorvalinControls (CorvalinAudioProcessor& processor);
    ~CorvalinControls() override;

    void resized() override;

    // Declaration order matters: the groups die first, the widgets after their attachments.
    ControlPanelLookAndFeel lookAndFeel;
    std::unique_ptr<DensitySlider> densitySlider;
    std::unique_ptr<RotarySlider> pitchVarianceSlider;
    std::unique_ptr<RotarySlider> rhythmicTensionSlider;
    juce::Label densityLabel { "Corvalin Density", "Density" };
    juce::Label pitchVarianceLabel { "Corvalin Pitch Variance", "Pitch Variance" };
    juce::Label rhythmicTensionLabel { "Corvalin Rhythmic Tension", "Rhythmic Tension" };
    juce::Label velocityLabel { "Velocity Range", "Velocity" };
    StatusMessageWrapper<juce::Slider> velocitySlider;
    std::unique_ptr<AccessibleLabeledSlider> velocityGroup;
    std::unique_ptr<TwoValueSliderAttachment> velocityAttachment;
    std::unique_ptr<TwoValueSliderAccessibility> velocityAccessibility;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> densityAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> pitchVarianceAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rhythmicTensionAttachment;
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<Style> style;
    std::unique_ptr<AccessibleLabeledSlider> densityGroup;
    std::unique_ptr<AccessibleLabeledSlider> pitchVarianceGroup;
    std::unique_ptr<AccessibleLabeledSlider> rhythmicTensionGroup;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalinControls)
};
