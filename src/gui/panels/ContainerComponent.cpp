#include "ContainerComponent.h"

#include "BinaryData.h"
#include "gui/framework/Style.h"
#include "processor/CorvalinAudioProcessor.h"

ContainerComponent::ContainerComponent (CorvalinAudioProcessor& p) : processor (p)
{
    playImage = juce::Drawable::createFromImageData (BinaryData::playButton_svg, BinaryData::playButton_svgSize);
    if (playImage != nullptr)
        playImage->replaceColour (juce::Colours::black, Style::getInstance()->getColour ("playButtonColour"));
    playStopButton.setImages (playImage.get());
    playStopButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    playStopButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    playStopButton.setEnabled (false);
    playStopButton.setStatusMessage ("Start *playback* of this instrument");
    addAndMakeVisible (playStopButton);
}

ContainerComponent::~ContainerComponent() = default;

void ContainerComponent::resized()
{
    playStopButton.setBounds (getWidth() - 95, getHeight() - 44, 85, 34);
}
