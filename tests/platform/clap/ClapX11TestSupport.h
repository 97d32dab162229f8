#pragma once

// A bare X server (Xvfb without a window manager) lacks the window-manager atoms JUCE only
// looks up, and JUCE then sets properties with a null atom. Interning them first, on a
// connection kept open so the server does not reset, makes the display look like a desktop.
// Call before JUCE opens its own display connection.
bool prepareBareX11Display();
