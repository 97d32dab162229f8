/*
 * Builds the accompaniment panel: three rotary knobs and a two-thumb vertical velocity slider,
 * each wrapped in an accessible label group and bound to processor parameters through attachments.
 * The constructor sets up the sliders first, then the groups, then the attachments. It restricts
 * typed input only after the attachments exist. resized lays the knob groups out left to right
 * inside the shared control row, then gives the velocity group the space that is left.
 */
#include "gui/panels/CorvalinControls.h"

#include "gui/framework/Style.h"
#include "gui/framework/TakeOnlyTypedNumbers.h"
#include "gui/framework/UIFonts.h"
#include "gui/panels/ControlRowLayout.h"
#include "music/StyleIdentifiers.h"
#include "processor/CorvalinAudioProcessor.h"

namespace
{
const juce::String densityText { "Increase to fill the corvalin cycle with more notes" };
const juce::String pitchVarianceText { "Control how much the pattern changes each cycle" };
const juce::String rhythmicTensionText { "Move between *on-clave* and *off-clave* notes" };
const juce::String velocityText { "Set velocity for accentuated (top slider) and regular (bottom slider) notes" };
} // namespace

CorvalinControls::CorvalinControls (CorvalinAudioProcessor& processor)
    : fonts (UIFonts::getInstance()), style (Style::getInstance())
{
    auto& state = processor.parameterState;
    const auto& p = processor.parameters;
    // Children inherit the panel's look-and-feel; the destructor detaches it before the member
    // that owns it is destroyed.
    setLookAndFeel (&lookAndFeel);

    densitySlider = std::make_unique<DensitySlider> (state);
    pitchVarianceSlider = std::make_unique<RotarySlider> (state);
    rhythmicTensionSlider = std::make_unique<RotarySlider> (state);

    addKnobPair (*this, densityLabel, pitchVarianceLabel, *densitySlider, *pitchVarianceSlider);

    styleControlLabel (rhythmicTensionLabel);
    addAndMakeVisible (rhythmicTensionLabel);
    rhythmicTensionSlider->setRange (0.0, 100.0, 1.0);
    rhythmicTensionSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 50, 20);
    rhythmicTensionSlider->setNumDecimalPlacesToDisplay (0);
    addAndMakeVisible (*rhythmicTensionSlider);

    // Each group takes its accessible title from the label text, so the labels are already named
    // when the groups are built.
    densityGroup = std::make_unique<AccessibleLabeledSlider> (densityLabel, *densitySlider, densityLabel.getText());
    pitchVarianceGroup = std::make_unique<AccessibleLabeledSlider> (pitchVarianceLabel, *pitchVarianceSlider, pitchVarianceLabel.getText());
    rhythmicTensionGroup = std::make_unique<AccessibleLabeledSlider> (rhythmicTensionLabel, *rhythmicTensionSlider, rhythmicTensionLabel.getText());
    for (auto* group : { densityGroup.get(), pitchVarianceGroup.get(), rhythmicTensionGroup.get() })
        addAndMakeVisible (*group);

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    densityAttachment = std::make_unique<SliderAttachment> (state, p.corvalinDensity->getParameterID(), *densitySlider);
    pitchVarianceAttachment = std::make_unique<SliderAttachment> (state, p.corvalinNovelty->getParameterID(), *pitchVarianceSlider);
    rhythmicTensionAttachment = std::make_unique<SliderAttachment> (state, p.corvalinRhythmicTension->getParameterID(), *rhythmicTensionSlider);
    // After the attachments: assistive technology's text that is no number keeps the value.
    for (auto* knob : std::initializer_list<juce::Slider*> { densitySlider.get(), pitchVarianceSlider.get(), rhythmicTensionSlider.get() })
        takeOnlyTypedNumbers (*knob);

    densityGroup->setDescriptionText (densityText);
    pitchVarianceGroup->setDescriptionText (pitchVarianceText);
    rhythmicTensionGroup->setDescriptionText (rhythmicTensionText);

    styleControlLabel (velocityLabel);
    velocitySlider.setRange (0.0, 127.0, 1.0);
    velocitySlider.setSliderStyle (juce::Slider::TwoValueVertical);
    velocitySlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 30, 20);
    velocitySlider.setNumDecimalPlacesToDisplay (0);
    // The passed value is ignored: the text always shows both thumbs, for example "40 - 100" when
    // the minimum is 40 and the maximum is 100.
    velocitySlider.textFromValueFunction = [this] (double)
    {
        return juce::String ((int) velocitySlider.getMinValue()) + " - " + juce::String ((int) velocitySlider.getMaxValue());
    };

    velocityAttachment = std::make_unique<TwoValueSliderAttachment> (state, p.velocityRangeBottom->getParameterID(),
                                                                     p.velocityRangeTop->getParameterID(), velocitySlider);

    velocityGroup = std::make_unique<AccessibleLabeledSlider> (velocityLabel, velocitySlider, velocityLabel.getText());
    velocityGroup->setDescriptionText (velocityText);
    // The velocity group's slider width comes from the style's "verticalSliderWidth"; if that
    // property is missing, the width is read as zero.
    velocityGroup->sliderWidth = (int) style->tree.getChildWithName (IDs::Controls).getProperty (IDs::verticalSliderWidth);
    addAndMakeVisible (*velocityGroup);

    // Built after the attachment because it takes the attachment by reference; the two thumbs get
    // separate titles, so assistive technology can tell them apart.
    velocityAccessibility = std::make_unique<TwoValueSliderAccessibility> (velocitySlider, *velocityAttachment);
    velocityAccessibility->minThumb.setTitle ("Velocity Minimum");
    velocityAccessibility->maxThumb.setTitle ("Velocity Maximum");

    // The status texts repeat the accessibility descriptions, so the hover text and the
    // screen-reader text match.
    densitySlider->statusMessage = densityText;
    pitchVarianceSlider->statusMessage = pitchVarianceText;
    rhythmicTensionSlider->statusMessage = rhythmicTensionText;
    velocitySlider.setStatusMessage (velocityText);
}

CorvalinControls::~CorvalinControls()
{
    setLookAndFeel (nullptr);
}

void CorvalinControls::resized()
{
    const auto controls = style->tree.getChildWithName (IDs::Controls);
    // Unlike getControlRow, this does not clamp; takeLeft treats a negative knob height or gap as
    // zero.
    const auto metric = [&controls] (const juce::Identifier& key) { return (int) controls.getProperty (key); };

    auto row = getControlRow (getWidth(), getHeight(), controls);
    const auto knob = metric (IDs::knobHeight), gap = metric (IDs::knobMargin);

    // Each knob group gets a strip knobHeight wide and the full row height, then a gap. Example: a
    // row at x 50, 300 wide, with knob 60 and gap 10, puts the groups at 50, 120 and 190, leaving
    // 90 pixels from x 260. If the row runs out, later strips come out narrower or empty.
    for (auto* group : { densityGroup.get(), pitchVarianceGroup.get(), rhythmicTensionGroup.get() })
    {
        group->setBounds (takeLeft (row, knob));
        takeLeft (row, gap);
    }

    const auto labelWidth = juce::jmin (metric (IDs::verticalSliderLabelWidth), row.getWidth());
    // Clamping the margin to the row height keeps the group height at zero or above. Example: a
    // row 80 high with a margin of 100 gives a margin of 80 and a height of 0.
    const auto topMargin = juce::jlimit (0, row.getHeight(), metric (IDs::verticalSliderTopMargin));
    velocityGroup->setBounds (row.getX(), row.getY() + topMargin, juce::jmax (0, labelWidth), row.getHeight() - topMargin);

    // Runs last, once the velocity group has its new bounds, so the per-thumb areas are computed
    // from the slider's current layout.
    velocityAccessibility->updateThumbBounds();
}
