#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one look and key behaviour of the dialogs' single-line text fields (clave pattern,
// preset name, harmony preset name): Return and Escape pass through to the dialog overlay,
// which turns them into its OK and Cancel buttons; all text is selected on focus. Call once,
// right after creating the editor.
void styleDialogTextEditor (juce::TextEditor& editor);
