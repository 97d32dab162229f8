#include "gui/framework/BareDisplaySupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// One JUCE initialisation for the whole test process: the message manager exists and the
// calling thread is the message thread, as it is for a plug-in's editor code.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    prepareBareXServerForWindows(); // GUI tests put editors on the virtual display
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
