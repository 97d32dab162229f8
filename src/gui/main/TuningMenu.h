#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SharedState;
class TuningPopupMenuItem;

// The tuning menu of the main window: "Default", the tunings that suit the current harmony and
// the "MPE Mode" switch. Built anew on every opening; the result handler turns a chosen id back
// into a tuning with the preset names kept from the build.
struct TuningMenu
{
    static constexpr int defaultId = 1;
    static constexpr int firstPresetId = 2;   // + the preset's position in the tuning table
    static constexpr int mpeModeId = 1000;

    // parameterTree: the instance's parameter tree state, which holds "mpeEnabled".
    // onHighlighted: shows a row's description in the status bar (may be empty).
    static juce::PopupMenu build (const SharedState& sharedState, juce::ValueTree parameterTree,
                                  std::function<void (TuningPopupMenuItem&)> onHighlighted);

    // The names of the tuning presets in table order, as the ids of a built menu refer to them.
    static juce::StringArray getPresetNames();

    // Applies a chosen id to the shared state: 0 and ids that name nothing change nothing.
    static void applyResult (int id, const juce::StringArray& presetNames, SharedState& sharedState);
};
