/*
 * Reads and sets the "generate" parameter; a set that would change nothing sends no gesture, so
 * the host records only real switches.
 */
#include "gui/panels/GenerateSwitch.h"

bool isGenerateOn (const juce::RangedAudioParameter& generate)
{
    // getValue is the normalised value, so a raw 0.5 already counts as on and 0.49 as off.
    return generate.getValue() >= 0.5f;
}

void setGenerate (juce::RangedAudioParameter& generate, bool on)
{
    if (isGenerateOn (generate) == on)
        return;

    generate.beginChangeGesture();
    generate.setValueNotifyingHost (on ? 1.0f : 0.0f);
    generate.endChangeGesture();
}
