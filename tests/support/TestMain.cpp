#include "gui/framework/BareDisplaySupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
// Tests running side by side on one X display take the keyboard focus from each other, and a
// window another test closes can vanish while JUCE asks X whether it holds the focus: a
// BadWindow error, which Xlib's default handler turns into an exit. JUCE installs a handler
// that ignores such errors only in applications, not in plug-ins or tests; this installs the
// same. Does nothing without libX11.
void ignoreXErrors()
{
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
        setHandler ([] (void*, void*) { return 0; });
}
} // namespace

// One JUCE initialisation for the whole test process: the message manager exists and the
// calling thread is the message thread, as it is for a plug-in's editor code.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    prepareBareXServerForWindows(); // GUI tests put editors on the virtual display
    ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
