#pragma once

#include "CustomLookAndFeel.h"

#include <memory>

// JUCE resolves every font (and builds every alert window) through the process's default
// look-and-feel only, whatever look-and-feel a component has. While any editor of this
// deliverable is open, one CustomLookAndFeel shared by all of them is that default, so plain
// labels, text editors, tooltips and alerts use the embedded typefaces and our look. The last
// editor to close resets JUCE's default before the look-and-feel dies, closing any alert still
// open on it. Message thread only.
class SharedDefaultLookAndFeel
{
public:
    // The live holder, made on first request; editors keep it while they exist. Style must be
    // loaded first: the look-and-feel takes its colours from it.
    static std::shared_ptr<SharedDefaultLookAndFeel> acquire();

    SharedDefaultLookAndFeel();
    ~SharedDefaultLookAndFeel();

    // Rebuilds the look-and-feel from the colours of the scheme applied last.
    void refreshColours();

    CustomLookAndFeel& get() const noexcept { return *lookAndFeel; }

private:
    void install (std::unique_ptr<CustomLookAndFeel> replacement);

    std::unique_ptr<CustomLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (SharedDefaultLookAndFeel)
};
