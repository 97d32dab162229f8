#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "BareX11Display.h"

// One JUCE initialisation for the whole test process: the message manager exists and the
// calling thread is the message thread, as it is for a plug-in's editor code.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    // Before JUCE connects: tests that put windows or pop-up menus on the screen need it.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        prepareBareX11Display();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
