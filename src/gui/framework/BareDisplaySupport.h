#pragma once

// For programs that open windows on a bare X server (Xvfb without a window manager: the tests
// and the snapshot tool). JUCE looks up the window-manager atoms only if they exist and then
// sets window properties with them; on a server where no client has made them yet that is an
// X error that ends the process. Call this before JUCE is initialised: it makes the atoms.
// Does nothing without a display or without libX11.
void prepareBareXServerForWindows();
