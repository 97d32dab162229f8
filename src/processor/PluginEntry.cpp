#include "CorvalinAudioProcessor.h"

// Called by the format wrappers to create one instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CorvalinAudioProcessor();
}
