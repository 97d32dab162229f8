#pragma once

#include "support/InertAudioProcessor.h"
#include "processor/APVTS.h"

// The least processor that can own our parameters: the real one is built elsewhere, the
// parameter tree only needs a juce::AudioProcessor to add its parameters to.
class StateTestProcessor : public InertAudioProcessor
{
public:
    StateTestProcessor()
        : InertAudioProcessor ("StateTest"),
          parameterState (*this, parameters)
    {
    }

    Parameters parameters;
    APVTS parameterState;
};
