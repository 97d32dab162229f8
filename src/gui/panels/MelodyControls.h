#pragma once

#include "gui/framework/ControlPanelLookAndFeel.h"
#include "gui/framework/StatusMessageWrapper.h"
#include "gui/panels/AccessibleLabeledSlider.h"
#include "gui/panels/RotarySlider.h"
#include "gui/panels/TwoValueSliderAccessibility.h"
#include "gui/panels/TwoValueSliderAttachment.h"
#include "gui/panels/TwoValueSliderTextEntry.h"

#include <memory>

class CorvalinAudioProcessor;
class Style;
class TreePropertyWatch;
class UIFonts;

// The melody's controls: density and development knobs, the phrase mode, the phrase length
// range, the space between phrases (Solo Mode) and "Play Phrase Now" (Direct Mode). The phrase
// mode arrives through its parameter attachment, whichever thread changed it; in Direct Mode the
// trigger is enabled while the engine plays, as the transport mirror in "TemporaryState" tells.
// Message thread only.
class MelodyControls : public juce::Component
{
public:
    explicit MelodyControls (CorvalinAudioProcessor& processor);
    ~MelodyControls() override;

    void resized() override;

    // The phrase mode the panel shows, 0 Solo, 1 Fix Phrase Beginning, 2 Fix Phrase Ending, 3 Direct.
    int getShownPhraseMode() const noexcept { return shownPhraseMode; }

    ControlPanelLookAndFeel lookAndFeel;
    juce::Label developmentLabel { "Phrase Development", "Development" };
    juce::Label densityLabel { "Syllable Length", "Density" };
    juce::Label phraseModeLabel { "Phrase Mode", "Phrase Mode" };
    juce::Label phraseLengthLabel { "Words per Phrase", "Phrase Length" };
    juce::Label spacingLabel { "Phrase Spacing", "Space" };
    std::unique_ptr<RotarySlider> developmentSlider;
    std::unique_ptr<DensitySlider> densitySlider;
    TwoValueSliderWithTextEntry phraseLengthSlider; // its text box takes "4" or "2-5"
    StatusMessageWrapper<juce::Slider> spacingSlider;
    StatusMessageWrapper<juce::ComboBox> phraseModeBox;
    StatusMessageWrapper<juce::TextButton> playPhraseNowButton { "Play Phrase Now", "" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> developmentAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> densityAttachment;
    std::unique_ptr<TwoValueSliderAttachment> phraseLengthAttachment;
    std::unique_ptr<TwoValueSliderAccessibility> phraseLengthAccessibility;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> spacingAttachment;
    // The host's and loaded values reach the box without notification, so the box's own onChange
    // is only ever the user's pick.
    std::unique_ptr<juce::ParameterAttachment> phraseModeAttachment;
    std::shared_ptr<UIFonts> fonts;
    std::shared_ptr<Style> style;
    std::unique_ptr<AccessibleLabeledSlider> densityGroup;
    std::unique_ptr<AccessibleLabeledSlider> developmentGroup;

private:
    void followTransport();
    void phraseModePicked();
    void showControlsOfMode();
    int readPhraseMode() const;

    CorvalinAudioProcessor& processor;
    int shownPhraseMode = -1; // message thread
    std::unique_ptr<TreePropertyWatch> transportWatch; // only in Direct Mode

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MelodyControls)
};
