/*
 * Builds the melody panel: density and development knobs, a phrase-mode box, a two-value
 * phrase-length slider, a spacing slider and a play-now button, each tied to a processor
 * parameter. Host, load and user changes of the phrase mode all arrive through the phrase-mode
 * attachment. showControlsOfMode reads the stored mode, shows the spacing rows only in Solo Mode
 * and the trigger only in Direct Mode, starts or stops the transport watch, and lays out again.
 * resized puts the two knobs side by side at the left and stacks the mode-dependent controls in
 * the column to their right.
 */
#include "gui/panels/MelodyControls.h"

#include "gui/framework/Style.h"
#include "gui/framework/TreePropertyWatch.h"
#include "gui/framework/TakeOnlyTypedNumbers.h"
#include "gui/framework/UIFonts.h"
#include "gui/panels/ControlRowLayout.h"
#include "gui/panels/GenerateSwitch.h"
#include "music/PhraseModes.h"
#include "music/StyleIdentifiers.h"
#include "processor/CorvalinAudioProcessor.h"
#include "processor/TransportMirror.h"

namespace
{
// Indices of the phrase-mode parameter, which are also the box's item indices.
constexpr int soloMode = 0;
constexpr int directMode = 3;

void styleTopLeftLabel (juce::Label& label, const juce::Font& font)
{
    label.setJustificationType (juce::Justification::topLeft);
    label.setFont (font);
}
} // namespace

MelodyControls::MelodyControls (CorvalinAudioProcessor& p)
    : fonts (UIFonts::getInstance()), style (Style::getInstance()), processor (p)
{
    auto& state = processor.parameterState;
    const auto& parameters = processor.parameters;
    setLookAndFeel (&lookAndFeel);

    densitySlider = std::make_unique<DensitySlider> (state);
    developmentSlider = std::make_unique<RotarySlider> (state);
    addKnobPair (*this, densityLabel, developmentLabel, *densitySlider, *developmentSlider);

    densityGroup = std::make_unique<AccessibleLabeledSlider> (densityLabel, *densitySlider, "Density");
    developmentGroup = std::make_unique<AccessibleLabeledSlider> (developmentLabel, *developmentSlider, "Development");
    addAndMakeVisible (*densityGroup);
    addAndMakeVisible (*developmentGroup);

    styleTopLeftLabel (phraseLengthLabel, fonts->labelFont);
    addAndMakeVisible (phraseLengthLabel);

    for (int i = 0; i < phraseModeNames.size(); ++i)
        phraseModeBox.addItem (phraseModeNames[i], i + 1);
    addAndMakeVisible (phraseModeBox);

    // Never given bounds: the box stands without a caption, the name is for assistive technology.
    styleTopLeftLabel (phraseModeLabel, fonts->labelFont);
    addAndMakeVisible (phraseModeLabel);
    phraseModeBox.setTitle (phraseModeLabel.getText());

    addAndMakeVisible (phraseLengthSlider);
    // Whole numbers from 1 to 8 for both thumbs.
    phraseLengthSlider.setRange (1.0, 8.0, 1.0);
    phraseLengthSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    phraseLengthSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 30, 20);
    phraseLengthSlider.setNumDecimalPlacesToDisplay (0);
    phraseLengthSlider.textFromValueFunction = [this] (double)
    {
        const auto low = juce::roundToInt (phraseLengthSlider.getMinValue());
        const auto high = juce::roundToInt (phraseLengthSlider.getMaxValue());
        // Shows "4" when the thumbs meet and "2-5" otherwise.
        return low == high ? juce::String (low) : juce::String (low) + "-" + juce::String (high);
    };

    styleTopLeftLabel (spacingLabel, fonts->labelFont);
    addAndMakeVisible (spacingLabel);
    // Added first: the text box is made by the look-and-feel in force when its style is set.
    addAndMakeVisible (spacingSlider);
    spacingSlider.setRange (3.0, 24.0, 1.0);
    spacingSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 30, 20);
    spacingSlider.setNumDecimalPlacesToDisplay (0);

    addAndMakeVisible (playPhraseNowButton);
    // The click only passes a request to the engine; whether a phrase plays is left to the engine.
    playPhraseNowButton.onClick = [this] { processor.engine.requestPlayPhraseNow(); };

    developmentSlider->statusMessage = "Increase *Development* to reshape phrase structures more often";
    phraseModeBox.setStatusMessage ("Control where phrases *start* and *end*");
    phraseLengthSlider.setStatusMessage ("Control how long each phrase is (*Development* defines how quickly you'll get there)");
    spacingSlider.setStatusMessage ("Control the amount of rest between phrases (Solo Mode)");
    playPhraseNowButton.setStatusMessage ("Manually trigger a phrase (Direct Mode only)");

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    developmentAttachment = std::make_unique<SliderAttachment> (state, parameters.phraseNovelty->getParameterID(), *developmentSlider);
    densityAttachment = std::make_unique<SliderAttachment> (state, parameters.syllableLength->getParameterID(), *densitySlider);
    phraseLengthAttachment = std::make_unique<TwoValueSliderAttachment> (state, parameters.wordsPerPhraseMin->getParameterID(),
                                                                         parameters.wordsPerPhraseMax->getParameterID(), phraseLengthSlider);
    spacingAttachment = std::make_unique<SliderAttachment> (state, parameters.minPhraseSpacing->getParameterID(), spacingSlider);
    // After the attachments, whose text-to-value reads "abc" as 0: the box and assistive
    // technology keep the value for text that is no number.
    for (auto* slider : std::initializer_list<juce::Slider*> { developmentSlider.get(), densitySlider.get(), &spacingSlider })
        takeOnlyTypedNumbers (*slider);

    // The host's, a load's and the user's changes all arrive here, on the message thread.
    phraseModeAttachment = std::make_unique<juce::ParameterAttachment> (*parameters.phraseMode, [this] (float index)
    {
        // Set without notification, so a host or load change does not run phraseModePicked and so
        // never switches generation on.
        phraseModeBox.setSelectedItemIndex (juce::roundToInt (index), juce::dontSendNotification);
        // The layout is redone only when the mode really differs from the one shown.
        if (readPhraseMode() != shownPhraseMode)
            showControlsOfMode();
    });
    phraseModeBox.onChange = [this] { phraseModePicked(); };

    phraseLengthAccessibility = std::make_unique<TwoValueSliderAccessibility> (phraseLengthSlider, *phraseLengthAttachment);
    phraseLengthAccessibility->minThumb.setTitle ("Phrase Length Minimum");
    phraseLengthAccessibility->maxThumb.setTitle ("Phrase Length Maximum");

    // Last: showing the mode's controls lays out the accessibility thumbs too.
    phraseModeAttachment->sendInitialUpdate();
}

MelodyControls::~MelodyControls()
{
    // The transport watch goes first, so no transport change can call followTransport while the
    // panel is being torn down.
    transportWatch.reset();
    setLookAndFeel (nullptr);
}

int MelodyControls::readPhraseMode() const
{
    // Clamps so an index past the last name still maps to the last mode and never to a missing
    // one.
    return juce::jlimit (0, phraseModeNames.size() - 1, processor.parameters.phraseMode->getIndex());
}

void MelodyControls::phraseModePicked()
{
    const auto index = phraseModeBox.getSelectedItemIndex();
    // Index -1 means nothing is selected, and nothing is written then.
    if (index < 0)
        return;

    // One complete gesture, so the host records the pick as a single change.
    phraseModeAttachment->setValueAsCompleteGesture ((float) index);

    // Only the user's own pick of Direct Mode starts generating again; a loaded or automated
    // Direct Mode keeps a frozen melody frozen.
    if (index == directMode)
        switchGenerateOn (*processor.parameters.generate);

    // Called directly because the user's pick must relayout even when the attachment's callback
    // sees no change.
    showControlsOfMode();
}

void MelodyControls::followTransport()
{
    // The engine's playing flag is atomic and is read once per transport change.
    playPhraseNowButton.setEnabled (processor.engine.playing.load());
}

void MelodyControls::showControlsOfMode()
{
    shownPhraseMode = readPhraseMode();
    playPhraseNowButton.setVisible (shownPhraseMode == directMode);
    spacingSlider.setVisible (shownPhraseMode == soloMode);
    spacingLabel.setVisible (shownPhraseMode == soloMode);

    // Only the trigger follows the transport, so only Direct Mode listens to it.
    if (shownPhraseMode != directMode)
        transportWatch.reset();
    else if (transportWatch == nullptr)
    {
        // Set before watching, so the button is right even before the first transport change.
        followTransport();
        transportWatch = std::make_unique<TreePropertyWatch> (processor.temporaryState, std::vector<juce::Identifier> { TransportIDs::playing },
                                                              [this] { followTransport(); });
    }
    // The set of visible controls changed, so the column is laid out again.
    resized();
}

void MelodyControls::resized()
{
    const auto controls = style->tree.getChildWithName (IDs::Controls);
    const auto metric = [&controls] (const juce::Identifier& key) { return (int) controls.getProperty (key); };

    auto row = getControlRow (getWidth(), getHeight(), controls);
    const auto knob = metric (IDs::knobHeight), gap = metric (IDs::knobMargin);

    // Each knob gets knobHeight in width with a knobMargin gap after it; what is left of the row
    // becomes the column.
    densityGroup->setBounds (takeLeft (row, knob));
    takeLeft (row, gap);
    developmentGroup->setBounds (takeLeft (row, knob));
    takeLeft (row, gap);

    auto column = row;
    const auto rowHeight = metric (IDs::rowHeight), sectionGap = metric (IDs::sectionMargin);

    phraseModeBox.setBounds (takeTop (column, metric (IDs::comboboxHeight)));
    takeTop (column, sectionGap);
    phraseLengthLabel.setBounds (takeTop (column, rowHeight));
    phraseLengthSlider.setBounds (takeTop (column, rowHeight));
    // The accessible thumbs follow the slider's bounds, so they are updated right after them.
    phraseLengthAccessibility->updateThumbBounds();
    takeTop (column, sectionGap);

    // For example, with a column 200 wide and text boxes 50 wide, the button is 150 wide, centred
    // vertically in the rest of the column, and no taller than the combo box or the space left.
    if (shownPhraseMode == directMode)
    {
        // The button takes the place of the spacing rows, as high as the phrase-mode box and
        // ending where the sliders' text boxes begin.
        const auto textBoxWidth = (int) style->tree.getChildWithName (IDs::LookAndFeel).getProperty (IDs::sliderTextBoxWidth);
        const auto buttonHeight = juce::jmin (metric (IDs::comboboxHeight), column.getHeight());
        auto buttonRow = column.withSizeKeepingCentre (column.getWidth(), buttonHeight);
        playPhraseNowButton.setBounds (buttonRow.withWidth (buttonRow.getWidth() - juce::jmin (buttonRow.getWidth(), textBoxWidth)));
    }
    else if (shownPhraseMode == soloMode)
    {
        spacingLabel.setBounds (takeTop (column, rowHeight));
        spacingSlider.setBounds (takeTop (column, rowHeight));
    }
}
