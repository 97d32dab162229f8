#include "gui/panels/TwoValueSliderAttachment.h"

namespace
{
juce::RangedAudioParameter& findParameter (const juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    // The panels pass ids taken from the processor's own parameter objects.
    jassert (parameter != nullptr);
    return *parameter;
}
} // namespace

TwoValueSliderAttachment::TwoValueSliderAttachment (const juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& minParameterId,
                                                    const juce::String& maxParameterId, juce::Slider& s)
    : slider (s)
{
    auto& minParameter = findParameter (state, minParameterId);
    auto& maxParameter = findParameter (state, maxParameterId);

    const auto& range = minParameter.getNormalisableRange();
    slider.setRange (range.start, range.end, 0.0);

    const auto a = (double) minParameter.convertFrom0to1 (minParameter.getValue());
    const auto b = (double) maxParameter.convertFrom0to1 (maxParameter.getValue());
    slider.setMinAndMaxValues (juce::jmin (a, b), juce::jmax (a, b), juce::dontSendNotification);

    // A host value never nudges the other thumb: the slider clamps it to that thumb instead.
    minAttachment = std::make_unique<juce::ParameterAttachment> (minParameter, [this] (float value)
    {
        slider.setMinValue (value, juce::dontSendNotification, false);
        parameterMovedThumb();
    });
    maxAttachment = std::make_unique<juce::ParameterAttachment> (maxParameter, [this] (float value)
    {
        slider.setMaxValue (value, juce::dontSendNotification, false);
        parameterMovedThumb();
    });
    sendInitialUpdate();

    slider.onDragStart = [this]
    {
        activeThumb = slider.getThumbBeingDragged();
        if (activeThumb == 1)
            minAttachment->beginGesture();
        else if (activeThumb == 2)
            maxAttachment->beginGesture();
        slider.updateText();
    };

    slider.onValueChange = [this] { thumbsMoved(); };

    slider.onDragEnd = [this]
    {
        // The slider reports drag steps asynchronously: one may still be on its way. Writing
        // now keeps it inside the gesture; when it arrives it finds nothing left to write.
        if (activeThumb != 0)
            thumbsMoved();

        if (activeThumb == 1)
            minAttachment->endGesture();
        else if (activeThumb == 2)
            maxAttachment->endGesture();
        activeThumb = 0;
    };
}

void TwoValueSliderAttachment::sendInitialUpdate()
{
    minAttachment->sendInitialUpdate();
    maxAttachment->sendInitialUpdate();
}

void TwoValueSliderAttachment::thumbsMoved()
{
    if (onSliderValueChange)
        onSliderValueChange();

    const auto low = (float) slider.getMinValue();
    const auto high = (float) slider.getMaxValue();

    // ParameterAttachment skips a write whose value is unchanged, so an untouched thumb sends
    // no gesture at all.
    if (activeThumb == 2)
    {
        minAttachment->setValueAsCompleteGesture (low);
        maxAttachment->setValueAsPartOfGesture (high);
    }
    else if (activeThumb == 1)
    {
        minAttachment->setValueAsPartOfGesture (low);
        maxAttachment->setValueAsCompleteGesture (high);
    }
    else
    {
        minAttachment->setValueAsCompleteGesture (low);
        maxAttachment->setValueAsCompleteGesture (high);
    }
    slider.updateText();
}

void TwoValueSliderAttachment::parameterMovedThumb()
{
    // A state load or automation changes the value text too, not only the thumb.
    slider.updateText();
    if (onParameterValueChange)
        onParameterValueChange();
}
