#pragma once

#include "gui/framework/Dialog.h"

#include <functional>
#include <memory>

class CorvalinAudioProcessor;

// The save and delete flows of the main window's preset buttons. The dialogs they build are
// handed to `present`, which centres one over the window and shows it (replacing the dialog
// shown before). The handlers keep only the processor and a copy of `present`, so they never
// depend on a dialog that has already gone.
namespace PresetDialogs
{
using Presenter = std::function<void (std::unique_ptr<Dialog>)>;

// Asks for a name (proposed from the shown preset text) and writes the current settings as a
// user preset, asking first before it replaces one. The preset name is set and the dirty mark
// cleared only once the file is written; a failed write is reported and changes nothing.
void save (CorvalinAudioProcessor& processor, const juce::String& shownText, const Presenter& present);

// Asks whether to delete the user preset under the stored preset name and deletes it. The
// settings stay; the preset name becomes empty, since they no longer belong to any preset. A
// deletion that fails is reported and keeps the name.
void remove (CorvalinAudioProcessor& processor, const Presenter& present);

// Writes the current settings under the name and marks them as that preset, clean.
juce::Result writePreset (CorvalinAudioProcessor& processor, const juce::String& name);
} // namespace PresetDialogs
